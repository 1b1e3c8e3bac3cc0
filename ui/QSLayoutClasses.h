#pragma once

// Makes the UI kit's controls known to interface files by class name ("QSButton", "QSLabel",
// ...). Safe to call more than once.
void registerQSLayoutClasses();
