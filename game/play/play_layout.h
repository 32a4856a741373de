#pragma once
// Where the chords, melody and play-along screens put things, in design points (y up), and the
// rules that pick what they play. Plain constants without engine types: the asset generator
// draws its pictures from the same numbers and the layout tests check them. Tables are indexed
// by guitar (1-4) and string (1-6); index 0 is unused.

namespace play {

struct Point {
    float x = 0;
    float y = 0;
};

inline constexpr int kGuitars = 4;
inline constexpr int kStrings = 6;

// ## Chords screen

inline constexpr Point kChordGuitarRest[kGuitars + 1] = {
    {}, {513, 384}, {511, 384}, {513, 384}, {513, 329}};

inline constexpr Point kChordStringRest[kGuitars + 1][kStrings + 1] = {
    {},
    {{}, {512, 447}, {511, 421}, {512, 398}, {513, 372}, {512, 342}, {517, 325}},
    {{}, {512, 436}, {511, 413}, {510, 388}, {511, 374}, {511, 349}, {512, 325}},
    {{}, {514, 419}, {511, 390}, {512, 370}, {513, 347}, {513, 326}, {514, 294}},
    {{}, {511, 396}, {514, 376}, {512, 352}, {511, 329}, {509, 306}, {513, 283}}};

// The panel layer stands at y 0 when open and at this height when closed.
inline constexpr float kPanelClosedY = -250;
inline constexpr Point kArrowOpen = {822, 281};
inline constexpr Point kArrowClosed = {822, 34};
// The popup picture and the names printed on it are both centred here, on the panel layer.
inline constexpr Point kChordPopup = {815, 137};

inline constexpr int kChordButtons = 40;
// Buttons 1-12 are the top row (the narrow picture); 13-40 the lower rows.
inline constexpr int kTopRowButtons = 12;
inline constexpr Point kChordButton[kChordButtons + 1] = {
    {},         {635, 223}, {669, 223}, {702, 223}, {735, 223}, {768, 223}, {801, 223},
    {833, 223}, {866, 222}, {899, 223}, {933, 222}, {966, 222}, {999, 222}, {658, 156},
    {737, 156}, {816, 156}, {895, 157}, {974, 157}, {658, 130}, {738, 130}, {817, 130},
    {895, 130}, {974, 130}, {658, 104}, {737, 104}, {816, 104}, {895, 103}, {974, 104},
    {657, 79},  {737, 79},  {815, 79},  {895, 79},  {973, 79},  {657, 54},  {738, 54},
    {815, 54},  {894, 54},  {973, 54},  {658, 28},  {737, 28},  {816, 28},
};

// A string of chord button `chord` plays ChordsSnd[base + string]. The order of the tests
// matters: 21 is divisible by 3 and by 7 and plays the set of 3.
constexpr int chordSoundBase(int chord) {
    if (chord % 2 == 0) return 0;
    if (chord % 9 == 0) return 24;
    if (chord % 3 == 0) return 6;
    if (chord % 5 == 0) return 12;
    if (chord % 7 == 0) return 18;
    return 30;
}

// ## Melody screen

inline constexpr Point kMelodyStringRest[kGuitars + 1][kStrings + 1] = {
    {},
    {{}, {513, 470}, {512, 410}, {513, 357}, {512, 294}, {512, 238}, {514, 184}},
    {{}, {511, 485}, {512, 433}, {512, 371}, {511, 337}, {512, 282}, {511, 224}},
    {{}, {512, 475}, {511, 414}, {512, 362}, {512, 311}, {511, 262}, {512, 202}},
    {{}, {513, 471}, {512, 417}, {514, 356}, {512, 287}, {514, 233}, {511, 180}}};

// The height of each string's row of dots.
inline constexpr float kDotRow[kGuitars + 1][kStrings + 1] = {{},
                                                              {0, 467, 405, 355, 299, 242, 192},
                                                              {0, 486, 435, 371, 334, 282, 226},
                                                              {0, 473, 414, 362, 311, 264, 207},
                                                              {0, 472, 416, 357, 288, 234, 178}};

inline constexpr int kDots = 100;
inline constexpr float kFirstDotX = 814;
// One column of the tune, and the slide of the strip per note (window points, not scaled).
inline constexpr float kDotStep = 160;
inline constexpr Point kPlayWindow = {823, 383};
// The lighting and string tests shrink a box this much: corner right, width and height less.
inline constexpr float kShrinkShift = 20;
inline constexpr float kShrinkLess = 30;

// How a dot stands to the one before it: on the row of `string`, one column further left or
// in the same column.
struct DotStep {
    int string = 1;
    bool sameColumn = false;
};
struct DotRun {
    int first, last;
    DotStep even, odd;
};
// Dots 2 to 96, by runs of dot numbers.
inline constexpr DotRun kDotRuns[] = {
    {2, 10, {1, false}, {1, false}},  {11, 20, {1, false}, {2, true}},
    {21, 30, {2, false}, {1, false}}, {31, 40, {3, false}, {2, false}},
    {41, 50, {1, false}, {2, true}},  {51, 60, {4, false}, {3, false}},
    {61, 70, {4, false}, {4, false}}, {71, 80, {4, false}, {5, true}},
    {81, 90, {5, false}, {6, false}}, {91, 96, {1, false}, {6, true}},
};
// Dots 97 to 100 all stand one step left of dot 96, on these rows.
inline constexpr int kLastDotsFrom = 97;
inline constexpr int kLastColumnStrings[] = {2, 3, 4, 5};

// The step of dot `dot`, 2 to 96.
constexpr DotStep dotStep(int dot) {
    for (const DotRun& run : kDotRuns) {
        if (dot >= run.first && dot <= run.last) return dot % 2 == 0 ? run.even : run.odd;
    }
    return {};
}

// ## Play-along

struct NotePath {
    Point start, middle, end;
    const char* sound;
};
inline constexpr int kNotes = 4;
inline constexpr NotePath kNotePaths[kNotes + 1] = {
    {},
    {{498, 591}, {317, 380}, {33, 35}, "ChordsSnd1.mp3"},
    {{540, 592}, {572, 504}, {1000, 120}, "ChordsSnd3.mp3"},
    {{557, 592}, {754, 415}, {643, 53}, "ChordsSnd5.mp3"},
    {{600, 592}, {479, 215}, {447, 22}, "ChordsSnd7.mp3"},
};
inline constexpr Point kPlayAlongStrings = {513, 308};
// A new wave of the four notes starts this often.
inline constexpr float kWaveSeconds = 8.0f;

}  // namespace play
