#pragma once
// The platform's state queries, answered from the phone state.

int UTIL_GetKeypadLockStatus(); // 1 while the keypad is locked
int UTIL_GetSliderStatus(); // 1 while the slider is closed, 0 while open
int UTIL_GetPhoneInCall(); // non-zero during a voice call
