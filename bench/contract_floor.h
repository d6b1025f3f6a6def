// The contract floor: the least work any correct loader does for a host, as a
// measuring device for the library's load (never used by a tool or a test). It
// parses and walks the document with the loader's pugixml options and makes the
// host calls a load must make, in the library's order with the same bytes
// (dictionaries, items, warning records), with one object and record per preset
// and nothing else: integers by a digit loop or std::from_chars, names by a
// switch. floor_check.h proves on every benchmark run that it gives the host
// what the library gives.
#pragma once

#include "varnix/preset_collection.h"

namespace VarnixBench {

enum class FloorIntegers { DigitLoop, FromChars };

// The collection with one reference for the caller, or null when the file does not
// parse or a number cannot be read (the library's load fails there too).
Varnix::IPresetCollection* loadContractFloor(const char* path, FloorIntegers integers);

}  // namespace VarnixBench
