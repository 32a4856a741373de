#pragma once
// The game's shared state: plain process-wide values through which screens hand choices to
// each other. Only the main thread touches them.

extern bool isIphone5;
extern int whichLevel;
extern int whichmainlevelselect;
extern int cntLvlTap;
extern bool isExitShow;
extern bool isCartOpen;
extern bool isPaymentOption;
extern int TotalPrice;
extern int PaymentType;

// Puts every value back to its start value, as a new process has them. The game never calls
// it (its values live as long as the process); tests and replays that start afresh do.
void resetGlobals();
