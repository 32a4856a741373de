/*
 * Defines the shared values and puts them back to their start values on request.
 */
#include "game/app/globals.h"

bool isIphone5 = false;
int whichLevel = 1;
int whichmainlevelselect = 0;
int cntLvlTap = 0;
bool isExitShow = false;
bool isCartOpen = false;
bool isPaymentOption = false;
int TotalPrice = 0;
int PaymentType = 0;

// Repeats the initial values above by hand, so a new global or a changed start value must be
// entered in both places.
void resetGlobals() {
    isIphone5 = false;
    whichLevel = 1;
    whichmainlevelselect = 0;
    cntLvlTap = 0;
    isExitShow = false;
    isCartOpen = false;
    isPaymentOption = false;
    TotalPrice = 0;
    PaymentType = 0;
}
