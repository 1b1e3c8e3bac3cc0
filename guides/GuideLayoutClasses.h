#pragma once

// Makes the screens' own view classes known to interface files (with the UI kit's).
void registerGuideLayoutClasses();
