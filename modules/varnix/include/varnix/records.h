// The two fixed-size records that the host and the library share byte for byte.
// Text fields hold UTF-8 of at most 1023 bytes followed by zero bytes; integers
// are 32-bit in machine byte order. No gaps, no pointers: records are copied whole.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Varnix {

constexpr std::size_t kTextFieldSize = 1024;

// Bits of PresetData::streamFlags.
enum StreamFlag : uint32_t {
    STREAM_AUDIO = 1u << 0,
    STREAM_VIDEO = 1u << 1,
};

struct PresetCollectionData {
    char version[kTextFieldSize];
    char categories[kTextFieldSize];
    int32_t defaultPreset;
    char defaultCategory[kTextFieldSize];
};

struct PresetData {
    char category[kTextFieldSize];
    char name[kTextFieldSize];
    char desc[kTextFieldSize];
    char extension[kTextFieldSize];
    char id[kTextFieldSize];
    uint32_t streamFlags;
    int32_t rank;
};

static_assert(sizeof(PresetCollectionData) == 3076, "PresetCollectionData layout is shared with the host");
static_assert(offsetof(PresetCollectionData, version) == 0, "layout");
static_assert(offsetof(PresetCollectionData, categories) == 1024, "layout");
static_assert(offsetof(PresetCollectionData, defaultPreset) == 2048, "layout");
static_assert(offsetof(PresetCollectionData, defaultCategory) == 2052, "layout");

static_assert(sizeof(PresetData) == 5128, "PresetData layout is shared with the host");
static_assert(offsetof(PresetData, category) == 0, "layout");
static_assert(offsetof(PresetData, name) == 1024, "layout");
static_assert(offsetof(PresetData, desc) == 2048, "layout");
static_assert(offsetof(PresetData, extension) == 3072, "layout");
static_assert(offsetof(PresetData, id) == 4096, "layout");
static_assert(offsetof(PresetData, streamFlags) == 5120, "layout");
static_assert(offsetof(PresetData, rank) == 5124, "layout");

}  // namespace Varnix
