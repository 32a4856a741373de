#include "sound/guitars.h"

#include <array>
#include <cmath>

namespace fretbloom::sound {

namespace {

constexpr std::array<int, kStrings> kOpenStrings = {40, 45, 50, 55, 59, 64};  // E2 A2 D3 G3 B3 E4

// Frets from string 1 to string 6; every voicing sounds all six strings.
constexpr std::array<std::array<int, kStrings>, kChordSets> kVoicings = {{
    {3, 2, 0, 0, 0, 3},  // G
    {0, 3, 2, 0, 1, 0},  // C/E
    {2, 0, 0, 2, 3, 2},  // D/F#
    {0, 2, 2, 0, 0, 0},  // Em
    {0, 0, 2, 2, 1, 0},  // Am/E
    {0, 2, 2, 1, 0, 0},  // E
}};

// G major pentatonic from G: G A B D E G, shifted by octave per guitar.
constexpr std::array<int, kMelodyNotes> kPentatonic = {55, 57, 59, 62, 64, 67};
constexpr std::array<int, kGuitars> kOctaveShift = {0, 0, 12, -12};

bool inRange(int v, int count) {
    return v >= 1 && v <= count;
}

// Low strings ring about 4 s, the top string about 1.5 s.
double chordT60(int string) {
    return 4.0 - 0.5 * (string - 1);
}

}  // namespace

double noteHz(int midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

double chordStringHz(int set, int string) {
    if (!inRange(set, kChordSets) || !inRange(string, kStrings)) return 0.0;
    return noteHz(kOpenStrings[string - 1] + kVoicings[set - 1][string - 1]);
}

double melodyNoteHz(int guitar, int note) {
    if (!inRange(guitar, kGuitars) || !inRange(note, kMelodyNotes)) return 0.0;
    return noteHz(kPentatonic[note - 1] + kOctaveShift[guitar - 1]);
}

StringModel chordString(int set, int string) {
    StringModel m;
    m.hz = chordStringHz(set, string);
    m.t60 = chordT60(string);
    m.pickPosition = 0.13 + 0.01 * string;  // a strum crosses the strings at a slant
    // Low strings pass the loop filter fewer times a second, so they get a darker one and a
    // softer pluck to ring as mellow as the top strings.
    m.damping = 0.42 - 0.03 * (string - 1);
    m.pluckHz = 1800.0 + 350.0 * (string - 1);
    m.body = {{100.0, 6.0, 1.1}, {204.0, 9.0, 0.9}, {410.0, 6.0, 0.5}};
    m.secondPolarisation = 0.3;
    m.toneHz = 6000.0;
    m.tailSeconds = 0.4;
    return m;
}

StringModel melodyNote(int guitar, int note) {
    StringModel m;
    m.hz = melodyNoteHz(guitar, note);
    switch (guitar) {
        case 1:  // honey-wood acoustic: warm and round, a full body
            m.t60 = 3.2 - 0.2 * note;
            m.pickPosition = 0.18;
            m.damping = 0.38;
            m.pluckHz = 2500.0;
            m.body = {{98.0, 5.0, 1.4}, {196.0, 8.0, 1.1}, {390.0, 5.0, 0.7}};
            m.secondPolarisation = 0.35;
            m.toneHz = 5000.0;
            break;
        case 2:  // cherry-red electric: bright, long, no wooden body, a pickup bump
            m.t60 = 5.0 - 0.3 * note;
            m.pickPosition = 0.13;
            m.damping = 0.12;
            m.pluckHz = 7000.0;
            m.body = {{2500.0, 1.5, 0.6}};
            m.toneHz = 6000.0;
            break;
        case 3:  // sky-blue small acoustic: high, short, a small box
            m.t60 = 1.9 - 0.1 * note;
            m.pickPosition = 0.2;
            m.damping = 0.3;
            m.pluckHz = 4500.0;
            m.body = {{220.0, 6.0, 0.8}, {480.0, 7.0, 0.8}, {900.0, 5.0, 0.4}};
            m.secondPolarisation = 0.25;
            m.toneHz = 8000.0;
            break;
        default:  // grape-purple rock guitar: low and driven, a closed cabinet
            m.t60 = 6.0;
            m.pickPosition = 0.14;
            m.damping = 0.18;
            m.pluckHz = 6000.0;
            m.body = {{120.0, 2.0, 0.6}};
            m.drive = 4.0;
            m.toneHz = 3200.0;
            break;
    }
    return m;
}

}  // namespace fretbloom::sound
