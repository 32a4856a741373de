#pragma once
// The instrument tables: the six chord sets (real voicings, see chords.md) and the four
// guitars' melody notes with their timbres. Numbers outside the tables give a pitch of 0.

#include "sound/pluck.h"

namespace fretbloom::sound {

inline constexpr int kChordSets = 6;
inline constexpr int kStrings = 6;
inline constexpr int kGuitars = 4;
inline constexpr int kMelodyNotes = 6;

// Equal temperament, A4 = 440 Hz, MIDI note numbers.
[[nodiscard]] double noteHz(int midiNote);

// Set 1-6, string 1 (low E) to 6 (high E).
[[nodiscard]] double chordStringHz(int set, int string);
[[nodiscard]] double melodyNoteHz(int guitar, int note);

[[nodiscard]] StringModel chordString(int set, int string);
[[nodiscard]] StringModel melodyNote(int guitar, int note);

}  // namespace fretbloom::sound
