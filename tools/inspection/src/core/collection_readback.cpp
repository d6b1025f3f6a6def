/*
 * Copies what a host would get from a loaded collection into the inspection: first the header
 * fields, then each preset with its three parameter dictionaries. Everything is read through the
 * same interfaces a host uses.
 */
#include "core/collection_readback.h"

#include <cstring>

#include "varnix/kestrin/object_ptr.h"

namespace Varnix::Inspection {

namespace {

using Kestrin::CObjectPtr;

std::string fieldText(const char* field) {
    // The length is bounded by the field size, so a text that fills its field without a closing
    // zero is still read within it.
    return std::string(field, strnlen(field, kTextFieldSize));
}

PresetView readPreset(IPreset& preset, const HostReadback& host) {
    const PresetData& data = *preset.getData();
    PresetView view;
    view.name = fieldText(data.name);
    view.category = fieldText(data.category);
    view.id = fieldText(data.id);
    view.extension = fieldText(data.extension);
    view.description = fieldText(data.desc);
    view.rank = data.rank;
    view.streamFlags = data.streamFlags;
    // The smart pointers hold the dictionaries until the view is complete.
    CObjectPtr<Kestrin::IDictionary> container, audio, video;
    preset.getContainerParams(container.put());
    preset.getAudioParams(audio.put());
    preset.getVideoParams(video.put());
    view.container = host.dictionaryItems(container.get());
    view.audio = host.dictionaryItems(audio.get());
    view.video = host.dictionaryItems(video.get());
    return view;
}

}  // namespace

void readBack(IPresetCollection& collection, const HostReadback& host, Inspection& inspection) {
    const PresetCollectionData& data = *collection.getData();
    inspection.header.version = fieldText(data.version);
    inspection.header.categories = fieldText(data.categories);
    inspection.header.defaultPreset = data.defaultPreset;
    inspection.header.defaultCategory = fieldText(data.defaultCategory);
    const int32_t count = collection.getCount();
    for (int32_t index = 0; index < count; ++index) {
        CObjectPtr<IPreset> preset;
        // A preset that cannot be fetched is skipped, so a position in hostPresets equals the
        // collection index only while no earlier fetch has failed.
        if (collection.getPreset(static_cast<uint32_t>(index), preset.put()) == OK) {
            inspection.hostPresets.push_back(readPreset(*preset, host));
        }
    }
}

}  // namespace Varnix::Inspection
