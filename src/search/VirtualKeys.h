// The selection's geometry as the tracker measures it: widths and distances on 32-bit values.
#pragma once

#include <cstdint>

#include "host/HostMessages.h"
#include "platform/VirtualKeys.h"

namespace wordpluck {

// |a - b| of two 32-bit host coordinates.
std::int32_t Distance(std::int32_t a, std::int32_t b);
// The host's coordinates are pointer-sized; the tracker's arithmetic is 32-bit. True when every
// coordinate of the points fits 32 bits; points that do not are never a word.
bool FitsInt32(const host::SelectionPoints& points);
// A coordinate's low 32 bits, as the 32-bit host would give it.
std::int32_t Low32(std::intptr_t coordinate);
// A coordinate counted from 1, for traces.
std::int32_t OneBased(std::intptr_t coordinate);
// |end x - start x| and |end y - start y| on the coordinates' low 32 bits.
std::int32_t SelectionWidth(const host::SelectionPoints& points);
std::int32_t SelectionHeight(const host::SelectionPoints& points);

}  // namespace wordpluck
