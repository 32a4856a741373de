#pragma once
// Calls a static no-argument method of the host activity, such as "showInterstitial" or
// "showMore". Returns at once; when the host has no such method nothing happens.

void callHostActivity(const char* method);
