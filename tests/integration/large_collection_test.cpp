// A collection large enough that the loader places its presets in shared blocks:
// every preset is whole, and presets kept by the host outlive the collection and
// each other in any order.
#include <cstring>
#include <string>
#include <vector>

#include "loaded_library.h"

namespace {

constexpr int kPresets = 5000;

std::string presetName(int index) {
    return "preset " + std::to_string(index);
}

class LargeCollection : public HostIntegration {};

TEST_F(LargeCollection, PresetsKeptByTheHostOutliveTheCollection) {
    std::string content = "<PresetCollection>";
    for (int index = 0; index < kPresets; ++index) content += "<P name='" + presetName(index) + "'/>";
    const std::string path = writeFile("large_collection.xml", content + "</PresetCollection>");
    Varnix::IPresetCollection* collection = nullptr;
    ASSERT_EQ(loadPresetCollection(path.c_str(), &collection), Varnix::OK);
    std::remove(path.c_str());
    ASSERT_EQ(collection->getCount(), kPresets);
    for (int index = 0; index < kPresets; ++index) {
        Varnix::IPreset* preset = nullptr;
        ASSERT_EQ(collection->getPreset(static_cast<uint32_t>(index), &preset), Varnix::OK);
        EXPECT_EQ(preset->getData()->name, presetName(index));
        preset->release();
    }

    // Presets placed on their own and in the first, a middle and the last block.
    const std::vector<int> kept = {kPresets - 1, 0, 3300, kPresets / 2, 4000, 3800};
    std::vector<Varnix::IPreset*> held;
    for (const int index : kept) {
        held.push_back(nullptr);
        ASSERT_EQ(collection->getPreset(static_cast<uint32_t>(index), &held.back()), Varnix::OK);
    }
    EXPECT_EQ(collection->release(), 0);
    for (std::size_t at = 0; at < held.size(); ++at) {
        EXPECT_EQ(held[at]->getData()->name, presetName(kept[at]));
        std::memset(held[at]->getData()->desc, 'x', sizeof held[at]->getData()->desc);  // the memory is the preset's
        EXPECT_EQ(held[at]->release(), 0);
    }
}

}  // namespace
