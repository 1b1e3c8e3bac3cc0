#pragma once

// Makes the home screen's own buttons known to interface files by class name. Safe to call
// more than once.
void registerCaptureLayoutClasses();
