// Checks of single values: how the library reads a number, a codec or format
// name, or a record text, compared with how it is written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Inspect {

struct Note {
    std::string check;
    std::string message;
};
using Notes = std::vector<Note>;

// Stream parameters, read by strtol in base 10; no digit or a value outside 32
// bits ends the whole load.
void checkStreamInteger(const std::string& key, std::string_view text, Notes& notes);
void checkIntegerList(const std::string& key, std::string_view text, Notes& notes);
void checkIntegerPair(const std::string& key, std::string_view text, Notes& notes);

// Header and preset numbers: read as far as they go, clamped, never an error.
void checkRank(std::string_view text, Notes& notes);
void checkDefaultPreset(std::string_view text, Notes& notes);

void checkCodecName(std::string_view text, Notes& notes);
void checkFormatName(std::string_view text, Notes& notes);

// A record text longer than the field: cut after 1023 bytes.
void checkRecordText(const std::string& attribute, std::string_view text, Notes& notes);

}  // namespace Inspect
