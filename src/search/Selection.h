// The selection as the tracker and the searches see it: read from the host (2074, 2075), put back on
// the word after a success (2066, 2118, 2076), and measured with 32-bit arithmetic, as the 32-bit
// host's values would give it.
#pragma once

#include <cstdint>

#include "host/HostWindow.h"

namespace wordpluck {

// Reads the selection's start and end.
void ReadSelectionPoints(const host::HostWindow& host, host::SelectionPoints& points);
// Puts the selection back on the word: the caret and the anchor at its start, extended by its width.
void RestoreSelection(const host::HostWindow& host, host::SelectionPoints& points);
// Puts the caret at the word's start again and selects two characters from there, as the host's find
// in files leaves it.
void NarrowSelectionAfterFindInFiles(const host::HostWindow& host, host::SelectionPoints& points);

// The host's coordinates are pointer-sized; the tracker's arithmetic is 32-bit. True when every
// coordinate of the points fits 32 bits; points that do not are never a word.
bool FitsInt32(const host::SelectionPoints& points);
// A coordinate counted from 1, for traces.
std::int32_t OneBased(std::intptr_t coordinate);
// |end x - start x| and |end y - start y| on the coordinates' low 32 bits.
std::int32_t SelectionWidth(const host::SelectionPoints& points);
std::int32_t SelectionHeight(const host::SelectionPoints& points);

}  // namespace wordpluck
