#pragma once
// Where everything of the shop and the payment screen stands, in design points, and the texts
// of the card machine. The screens place their sprites from these tables and the tests read
// the same tables; tables keep the game's numbering from 1, so entry 0 is unused.

#include <array>

#include "engine/types.h"

namespace shop_layout {

using fretbloom::engine::Vec2;

// ---- Shop floor and cart ----

struct Item {
    int price;   // dollars
    Vec2 at;     // on the shop floor
    Vec2 tagAt;  // its price tag, on the shop floor
};

// Items 1-7 are the big things with the tilted tag, 8-11 the small ones with the flat tag.
inline constexpr int kItemCount = 11;
inline constexpr int kBigItems = 7;
inline constexpr std::array<Item, kItemCount + 1> kItems = {{
    {},
    {100, {-309, 303}, {-266, 329}},
    {200, {-124, 308}, {-79, 268}},
    {150, {82, 313}, {121, 338}},
    {250, {265, 307}, {309, 260}},
    {100, {710, 318}, {757, 273}},
    {100, {904, 315}, {940, 329}},
    {200, {1065, 324}, {1098, 217}},
    {50, {1317, 506}, {1308, 408}},
    {30, {1311, 335}, {1298, 282}},
    {60, {1254, 141}, {1235, 42}},
    {90, {1383, 161}, {1370, 48}},
}};

inline constexpr std::array<Vec2, 3> kTitles = {{{}, {50, 637}, {1000, 619}}};
// The floor's background picture, on the floor.
inline constexpr Vec2 kFloorBackground{512, 384};

// A big item's tick badge, from the middle of the item's picture: just above its top edge.
inline constexpr Vec2 kBigItemTick{55, 170};

// The floor slides in from x -500 to 500 and is then panned within these bounds.
inline constexpr float kFloorStartX = -500;
inline constexpr float kFloorRestX = 500;
inline constexpr float kPanMinX = -580;
inline constexpr float kPanMaxX = 540;
// A touch that ends closer than this to where it began is a tap.
inline constexpr int kTapDistance = 15;

inline constexpr int kCartSlots = 8;
// Two columns of four, filled top to bottom, left column first.
inline constexpr std::array<Vec2, kCartSlots + 1> kSlots = {{{},
                                                             {285, 460},
                                                             {285, 370},
                                                             {285, 280},
                                                             {285, 190},
                                                             {617, 460},
                                                             {617, 370},
                                                             {617, 280},
                                                             {617, 190}}};
// The price beside each slot picture, in window points (not scaled).
inline constexpr float kSlotLabelOffset = 130;
// The largest picture a cart slot shows, in design points.
inline constexpr float kFitBox = 80;

inline constexpr Vec2 kCartButton{85, 51};
inline constexpr Vec2 kBill{512, 384};
inline constexpr Vec2 kAddItems{285, 88};
inline constexpr Vec2 kCheckout{756, 88};
inline constexpr Vec2 kTotal{602, 81};
inline constexpr Vec2 kCardOption{365, 288};
inline constexpr Vec2 kCashOption{687, 288};
// Panels wait above the window until they slide down to (0, 0).
inline constexpr Vec2 kPanelAbove{0, 900};

// ---- Payment screen: cash ----

struct Note {
    int value;  // dollars; also the tag of its sprites
    Vec2 wallet;
    Vec2 counter;
};

inline constexpr int kNoteCount = 6;
inline constexpr std::array<Note, kNoteCount + 1> kNotes = {{
    {},
    {1, {114, 143}, {601, 102}},
    {5, {268, 143}, {818, 103}},
    {10, {105, 410}, {592, 423}},
    {20, {293, 410}, {842, 420}},
    {50, {109, 296}, {597, 264}},
    {100, {295, 296}, {848, 265}},
}};

// Counter notes are drawn this much larger than the wallet's (times scaleAvg).
inline constexpr float kCounterNoteScale = 1.25f;

inline constexpr Vec2 kBillLabel{708, 553};
// Where the cash hint's hand glides: from the wallet to the counter.
inline constexpr Vec2 kCashHintFrom{125, 404};
inline constexpr Vec2 kCashHintTo{619, 393};
// Parking place of sprites that must be out of sight, in window points.
inline constexpr Vec2 kFarAway{1.2345679e10f, 1.2345679e10f};

// The done panel's three buttons stand at y 200, 150 window points apart around x 512.
inline constexpr float kDoneButtonsY = 200;
inline constexpr float kDoneButtonsApart = 150;

// ---- Payment screen: card ----

inline constexpr Vec2 kCardPanelAway{0, 1500};
inline constexpr Vec2 kMachine{423, 343};
inline constexpr Vec2 kCardRest{759, 352};
inline constexpr Vec2 kAmountLabel{800, 55};
inline constexpr Vec2 kMessageLabel{406, 520};
inline constexpr Vec2 kEntryLabel{408, 470};

inline constexpr int kKeyCount = 12;
inline constexpr int kKeyZero = 10;
inline constexpr int kKeyClear = 11;
inline constexpr int kKeyOk = 12;
// Keys 1-9 are the digits 1-9, key 10 the digit 0, then clear and OK.
inline constexpr std::array<Vec2, kKeyCount + 1> kKeys = {{{},
                                                           {317, 359},
                                                           {417, 357},
                                                           {520, 358},
                                                           {318, 296},
                                                           {417, 292},
                                                           {519, 298},
                                                           {315, 238},
                                                           {419, 241},
                                                           {518, 242},
                                                           {417, 164},
                                                           {417, 104},
                                                           {521, 97}}};

// Longest entries the keypad takes.
inline constexpr int kAmountDigits = 8;
inline constexpr int kPinStars = 5;
inline constexpr int kPinLength = 4;

// The machine's two lines: the message on its screen and the entry line below it.
inline constexpr const char* kMachineFont = "digital-7.ttf";
inline constexpr float kMessageSize = 30;
inline constexpr float kMessageBoxW = 244;
inline constexpr float kMessageBoxH = 150;
inline constexpr float kEntrySize = 35;
inline constexpr float kEntryBoxW = 235;
inline constexpr float kEntryBoxH = 25;

inline constexpr const char* kInsertCard = "Insert card";
inline constexpr const char* kEnterAmount = "Enter Amount";
inline constexpr const char* kEnterPin = "Enter 4 Digit Pin";
inline constexpr const char* kPaymentSuccessful = "Payment Successful";
inline constexpr std::array<const char*, 4> kProcessing = {"Processing.", "Processing..",
                                                           "Processing...", "Processing...."};
inline constexpr const char* kInvalidAmount = "Invalid Amount!";
inline constexpr const char* kInvalidPin = "Enter Vaild Pin";

}  // namespace shop_layout
