/*
 * Keeps a header record and a preset list side by side; neither is derived from the other, so
 * setData leaves the presets alone and addPreset the record.
 */
#include "collection_object.h"

#include <cstring>

namespace Varnix {

CPresetCollection::CPresetCollection() noexcept : data() {}

int32_t CPresetCollection::addRef() noexcept {
    return CObject::addRef();
}

int32_t CPresetCollection::release() noexcept {
    return CObject::release();
}

// Points into the collection itself: writes change its record, and the pointer dies with it.
PresetCollectionData* CPresetCollection::getData() noexcept {
    return &data;
}

void CPresetCollection::setData(const PresetCollectionData* source) noexcept {
    if (source) std::memcpy(&data, source, sizeof data);
}

int32_t CPresetCollection::getCount() noexcept {
    return static_cast<int32_t>(presets.size());
}

// With 3 presets, index 3 gives OUT_OF_RANGE; on either error *out keeps its old value.
Result CPresetCollection::getPreset(uint32_t index, IPreset** out) noexcept {
    if (!out) return INVALID_ARGUMENT;
    if (index >= presets.size()) return OUT_OF_RANGE;
    presets.at(index).copyTo(out);
    return OK;
}

Result CPresetCollection::addPreset(IPreset* preset) {
    if (!preset) return INVALID_ARGUMENT;
    presets.append(preset);
    return OK;
}

}  // namespace Varnix
