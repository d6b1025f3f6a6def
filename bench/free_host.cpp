/*
 * Supplies the two C entry points through which a load obtains its logger and dictionary. Each
 * call first asks for the active HostRecording and takes a new counted object from it; without
 * one, it hands out the shared static object. The static dictionary in turn hands out static
 * items, so this path allocates nothing and stores no values.
 */
#include "free_host.h"

#include "host_recording.h"

#include "varnix/kestrin/dictionary.h"
#include "varnix/kestrin/logger.h"
#include "varnix/kestrin/services.h"

namespace VarnixBench {
namespace {

using Kestrin::ItemType;

// Static objects live for the whole process: a count would only be overhead.
class FreeItem final : public Kestrin::IDictionaryItem {
public:
    explicit constexpr FreeItem(ItemType itemType) : type(itemType) {}
    int32_t addRef() override { return 1; }
    // Stays at 1 whatever the number of calls, so a caller never sees a last release, and nothing
    // is ever deleted.
    int32_t release() override { return 1; }
    int32_t getInfo(Kestrin::ItemInfo* info) override {
        info->reserved = 0;
        info->type = type;
        return 0;
    }
    void reservedSlot3() override {}
    void reservedSlot4() override {}
    int32_t setValue(const void*, uint32_t) override { return 0; }

private:
    ItemType type;
};

// One item per type is enough, since the type is an item's whole state and getInfo must report the
// one asked for. addItem gives the rational item for any type other than String and Binary.
FreeItem stringItem{ItemType::String};
FreeItem binaryItem{ItemType::Binary};
FreeItem rationalItem{ItemType::Rational};

class FreeDictionary final : public Kestrin::IDictionary {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    void reservedSlot2() override {}
    int32_t addItem(const char*, ItemType type, Kestrin::IDictionaryItem** out) override {
        *out = type == ItemType::String ? &stringItem : type == ItemType::Binary ? &binaryItem : &rationalItem;
        return 0;
    }
};

// Level 4 (unless a run sets another) accepts warnings, so the library builds its
// records as it would for a host.
int32_t freeLoggerLevel = 4;

class FreeLogger final : public Kestrin::ILogger {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    void reservedSlot2() override {}
    int32_t write(int32_t, const char*, const char*, const char*, int32_t) override { return 0; }
    void reservedSlot4() override {}
    void reservedSlot5() override {}
    void reservedSlot6() override {}
    void reservedSlot7() override {}
    int32_t getLevel() override { return freeLoggerLevel; }
};

FreeDictionary dictionary;
FreeLogger logger;

}  // namespace

// Affects the free logger only; a recorded logger reports its own fixed level. The variable is a
// plain integer, so set it while no other thread is loading.
void setFreeLoggerLevel(int32_t level) noexcept {
    freeLoggerLevel = level;
}
}  // namespace VarnixBench

extern "C" {

// A failing allocation of a recorded object fails the call, as a host's would.
int32_t KESTRIN_CDECL createLogger(Kestrin::ILogger** out) {
    if (VarnixBench::HostRecording* recording = VarnixBench::activeHostRecording()) {
        try {
            *out = recording->newLogger();
            return 0;
        } catch (...) {
            // Catching everything keeps a C++ exception from leaving a function with C linkage.
            // The out pointer is not written in this case, so the caller must go by the result.
            return 1;
        }
    }
    *out = &VarnixBench::logger;
    return 0;
}

int32_t KESTRIN_CDECL createDictionary(Kestrin::IDictionary** out) {
    if (VarnixBench::HostRecording* recording = VarnixBench::activeHostRecording()) {
        try {
            *out = recording->newDictionary();
            return 0;
        } catch (...) {
            return 1;
        }
    }
    *out = &VarnixBench::dictionary;
    return 0;
}
}
