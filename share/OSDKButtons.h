#pragma once

// Makes the three print button classes known to the print component by their names.
void registerOSDKButtons();
