// The value of a dictionary item, decoded by its item type and key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "varnix_inspection/inspection.h"

namespace Varnix::Inspection {

// The 32-bit integers of a Binary or Rational item, in machine byte order.
std::vector<int32_t> integersOf(const Parameter& parameter);

bool isTextItem(const Parameter& parameter);

// "String", "Binary", "Rational"; "unknown" for a type of no such name.
const char* itemTypeName(Kestrin::ItemType type) noexcept;

// The table name of a Codec or MediaFormat identifier; null for other keys, for 0
// and for identifiers the table does not hold.
const char* tableNameOf(const Parameter& parameter);

// One line: texts quoted, lists as 1920|1280, pairs as 30000:1001, identifiers
// with their table name: 2 (h264), 0 (none).
std::string displayValue(const Parameter& parameter);

}  // namespace Varnix::Inspection
