// The library under test as a host loads it, with the stand-in Kestrin beside it:
// the two exports, the stand-in's count of live host objects and its read-back of
// dictionaries, and the records its loggers receive, kept in fixed storage so that
// collecting them allocates nothing on a thread whose allocations are failing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kestrin_standin/standin.h"
#include "varnix/varnix.h"

namespace HostUnderTest {

struct Exports {
    CreatePresetFn createPreset = nullptr;
    LoadPresetCollectionFn loadPresetCollection = nullptr;
    int32_t(KESTRIN_CDECL* liveHostObjects)() = nullptr;
    int32_t(KESTRIN_CDECL* itemCount)(Kestrin::IDictionary*) = nullptr;
    int32_t(KESTRIN_CDECL* itemAt)(Kestrin::IDictionary*, uint32_t, KestrinItemView*) = nullptr;
    void(KESTRIN_CDECL* setLogLevel)(int32_t) = nullptr;
};

// Loads the library and the stand-in beside it, sends every record to the store
// below and installs the allocation failures; false with a reason in `error`.
bool open(const std::string& libraryPath, std::string& error);
const Exports& exports();

struct Record {
    int32_t severity;
    std::string text;
    bool operator==(const Record& other) const { return severity == other.severity && text == other.text; }
};

// Called on the writing thread after each record is stored (null: nothing is called),
// as a host's logger may do anything, even call the library again.
using RecordHook = void (*)();
void setRecordHook(RecordHook hook);

void clearRecords();
// The records received since clearRecords(), in order (texts longer than the
// store's slots are cut; more records than its slots are counted, not kept).
std::vector<Record> records();
int32_t recordCount();

}  // namespace HostUnderTest
