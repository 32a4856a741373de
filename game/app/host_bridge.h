#pragma once
// Calls a static no-argument method of the host activity, such as "showInterstitial" or
// "showMore". Returns at once; when the host has no such method nothing happens.

// Where the host activity's static methods are registered: every host and test uses these.
inline constexpr const char* kHostActivityClass = "com/lindenpeak/Fretbloom/AppActivity";
inline constexpr const char* kHostMethodSignature = "()V";

void callHostActivity(const char* method);
