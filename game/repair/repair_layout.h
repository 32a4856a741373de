#pragma once
// Where the repair bench puts everything, in design points (y up). The screen and its tests
// both read these tables; index 0 of a 1-based table is unused.

#include "engine/types.h"

namespace repair {

using fretbloom::engine::Vec2;

inline constexpr int kTools = 7;
// Tools 1 to 5 sit on the first page of the panel, 6 and 7 on the second.
inline constexpr int kFirstPageTools = 5;

// Icon opacities: the only state of a tool.
inline constexpr int kLocked = 254;
inline constexpr int kAvailable = 255;
inline constexpr int kDone = 253;
// The page button that does not react.
inline constexpr int kPageInactive = 150;

inline constexpr Vec2 kBackground{512, 384};
inline constexpr Vec2 kPanel{522, 74};
inline constexpr Vec2 kNextPage{916, 62};
inline constexpr Vec2 kPrevPage{130, 62};
inline constexpr Vec2 kPinkPart{270, 366};
inline constexpr Vec2 kHandle{713, 384};

inline constexpr Vec2 kDisc[kTools + 1] = {{},        {218, 70}, {371, 70}, {519, 70},
                                           {670, 70}, {823, 70}, {411, 70}, {578, 70}};
inline constexpr Vec2 kIcon[kTools + 1] = {{},        {220, 72}, {372, 68}, {524, 75},
                                           {674, 66}, {828, 71}, {418, 71}, {584, 70}};
// The done mark's place in its disc's own coordinates, beyond the disc's centre.
inline constexpr Vec2 kDoneMarkOffset{45, 55};

// Held tools start off the window; (2000, 2000) is a raw point, the glue tool's is scaled.
inline constexpr Vec2 kOffWindow{2000, 2000};
inline constexpr Vec2 kGlueToolStart{1790, 387};
// Where the probes wait, raw.
inline constexpr Vec2 kProbePark{20000, 2000};
inline constexpr float kProbeScale = 0.3f;

// Working tips, from the finger.
inline constexpr Vec2 kSprayTip{0, 40};
inline constexpr Vec2 kBrushTip{-50, -50};
inline constexpr Vec2 kGlueTip{-30, 70};
inline constexpr Vec2 kPluckerTip{-50, 70};
inline constexpr Vec2 kScrewdriverTip{30, -70};
inline constexpr Vec2 kPinPickerTip{-20, 70};

// Dirt spots: the dirt and its spray target, the spray spot (markers, liquid), the drip's end.
struct DirtSpot {
    Vec2 dirt, spray, drip;
};
inline constexpr int kSpots = 4;
inline constexpr DirtSpot kSpot[kSpots + 1] = {{},
                                               {{146, 496}, {147, 507}, {159, 523}},
                                               {{202, 340}, {204, 306}, {235, 294}},
                                               {{329, 445}, {336, 455}, {352, 465}},
                                               {{418, 340}, {441, 309}, {472, 321}}};
inline constexpr float kSprayTargetScale = 0.3f;

struct Scratch {
    Vec2 scratch, marker;
};
inline constexpr int kScratches = 3;
inline constexpr Scratch kScratch[kScratches + 1] = {
    {}, {{81, 359}, {78, 374}}, {{443, 470}, {447, 473}}, {{413, 281}, {418, 277}}};

inline constexpr Vec2 kPaintPot{640, 215};
inline constexpr Vec2 kBrushRest{669, 314};
inline constexpr float kBrushTurn = 20;

inline constexpr Vec2 kBrokenStand{179, 387};
inline constexpr Vec2 kStandShadow{168, 379};
inline constexpr Vec2 kRepairedStand{168, 379};
inline constexpr Vec2 kGlueLine{169, 296};
inline constexpr Vec2 kGlueTarget{173, 370};
inline constexpr float kGlueTargetScale = 0.8f;

// Disk pieces: 1 the broken ring, 2 and 3 its loose bites, 4 the whole ring, 5 and 6 the places
// to glue; 2 and 3 end at their places.
inline constexpr int kDiskPieces = 6;
inline constexpr Vec2 kDiskStart[kDiskPieces + 1] = {{},         {371, 389}, {320, 302}, {408, 485},
                                                     {371, 390}, {394, 448}, {349, 323}};
inline constexpr Vec2 kBitePlace[kDiskPieces + 1] = {{}, {}, {346, 331}, {389, 447}};
// The place a glue spot fills and the loose bite it brings.
inline constexpr int kGluePlaces[2] = {5, 6};
[[nodiscard]] constexpr int biteFor(int place) {
    return place == 5 ? 2 : 3;
}

inline constexpr Vec2 kPin{898, 295};
inline constexpr Vec2 kPinPlace{913, 333};

inline constexpr int kStrings = 3;
inline constexpr Vec2 kFittedString{570, 384};
inline constexpr Vec2 kBrokenString[kStrings + 1] = {{}, {629, 470}, {689, 482}, {695, 436}};
inline constexpr Vec2 kStringTarget[kStrings + 1] = {{}, {345, 523}, {427, 560}, {404, 481}};
inline constexpr Vec2 kNewStringEnd[kStrings + 1] = {{}, {541, 400}, {555, 402}, {566, 391}};
inline constexpr float kStringTargetScale = 0.5f;
inline constexpr Vec2 kPullAnchor{182, 378};
inline constexpr Vec2 kPluckerMarker{401, 520};
// Where the plucker waits after each string.
inline constexpr Vec2 kPluckerRest{425, 404};

inline constexpr Vec2 kScrewdriverMarker{944, 419};
inline constexpr float kScrewdriverMarkerScale = 0.9f;
inline constexpr Vec2 kBolt[kStrings + 1] = {{}, {916, 417}, {948, 412}, {978, 411}};
// The screwdriver stands beside the bolt it turns.
inline constexpr Vec2 kScrewdriverAt[kStrings + 1] = {{}, {880, 498}, {911, 495}, {943, 495}};
// Full turns of each bolt, 2.5 s each.
inline constexpr int kBoltTurns[kStrings + 1] = {0, 2, 2, 5};

}  // namespace repair
