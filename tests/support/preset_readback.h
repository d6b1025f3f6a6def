// What a host reads back from a loaded collection, the one way the tests read it:
// every preset in index order, its record and its three dictionaries, each
// dictionary read by the caller's `readItems` and released after it.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "varnix/kestrin/object_ptr.h"
#include "varnix/preset_collection.h"

namespace TestSupport {

template <class Items>
struct PresetReadBack {
    Varnix::PresetData data;
    Items container;
    Items audio;
    Items video;
};

// `readItems(Kestrin::IDictionary*)` gets null when a preset hands out none.
template <class ReadItems>
auto readBackPresets(Varnix::IPresetCollection& collection, ReadItems&& readItems)
    -> std::vector<PresetReadBack<std::invoke_result_t<ReadItems&, Kestrin::IDictionary*>>> {
    using Items = std::invoke_result_t<ReadItems&, Kestrin::IDictionary*>;
    const auto itemsOf = [&readItems](Varnix::IPreset& preset, Varnix::Result (Varnix::IPreset::*getter)(
                                                                  Kestrin::IDictionary**)) {
        Kestrin::CObjectPtr<Kestrin::IDictionary> dictionary;
        (preset.*getter)(dictionary.put());
        return readItems(dictionary.get());
    };
    std::vector<PresetReadBack<Items>> presets;
    for (int32_t index = 0; index < collection.getCount(); ++index) {
        Kestrin::CObjectPtr<Varnix::IPreset> preset;
        if (collection.getPreset(static_cast<uint32_t>(index), preset.put()) != Varnix::OK || !preset) break;
        presets.push_back({*preset->getData(), itemsOf(*preset, &Varnix::IPreset::getContainerParams),
                           itemsOf(*preset, &Varnix::IPreset::getAudioParams),
                           itemsOf(*preset, &Varnix::IPreset::getVideoParams)});
    }
    return presets;
}

}  // namespace TestSupport
