// CPresetCollection: the library's collection object. Owns one reference to
// each of its presets; a preset held elsewhere outlives it.
#pragma once

#include "varnix/kestrin/counted_object.h"
#include "live_objects.h"
#include "object_array.h"
#include "varnix/preset_collection.h"

namespace Varnix {

class CPresetCollection final : public IPresetCollection, public Kestrin::CObject {
public:
    CPresetCollection() noexcept;  // empty list, zeroed record

    int32_t addRef() noexcept override;
    int32_t release() noexcept override;
    PresetCollectionData* getData() noexcept override;
    void setData(const PresetCollectionData* source) noexcept override;
    int32_t getCount() noexcept override;
    Result getPreset(uint32_t index, IPreset** out) noexcept override;

    // Appends with a reference of the collection's own; the caller's is untouched.
    // Throws std::bad_alloc, with nothing changed, when the list cannot grow.
    Result addPreset(IPreset* preset);
    // Appends the loader's new preset with the reference its holder owns (the holder
    // is then empty): no count changes. Throws as addPreset, the holder unchanged.
    template <class Preset>
    void takePreset(Kestrin::CObjectPtr<Preset>& preset) {
        presets.appendTakingOver(preset);
    }

private:
    ~CPresetCollection() override = default;  // releases presets first to last

    ObjectArray<IPreset> presets;
    PresetCollectionData data;
    [[no_unique_address]] [[maybe_unused]] LiveObject live;  // counts only on Windows
};

}  // namespace Varnix
