// IPresetCollection: a header record and an ordered list of presets.
#pragma once

#include <cstdint>

#include "varnix/kestrin/object.h"
#include "varnix/preset.h"
#include "varnix/records.h"
#include "varnix/result.h"

namespace Varnix {

// Operation table: addRef, release, getData, setData, getCount, getPreset.
class IPresetCollection : public Kestrin::IObject {
public:
    virtual PresetCollectionData* getData() = 0;
    virtual void setData(const PresetCollectionData* source) = 0;
    virtual int32_t getCount() = 0;
    // INVALID_ARGUMENT for a null `out`, whatever the index; OUT_OF_RANGE for
    // index >= getCount(), *out untouched; otherwise OK and the preset with a new
    // reference for the receiver.
    virtual Result getPreset(uint32_t index, IPreset** out) = 0;

protected:
    ~IPresetCollection() = default;
};

}  // namespace Varnix
