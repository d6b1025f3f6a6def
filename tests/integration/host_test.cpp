// The exports driven the way a host drives them, through the loaded library.
#include "loaded_library.h"

namespace {

TEST_F(HostIntegration, LoadsACollectionThroughTheExports) {
    const std::string path = writeFile("integration_collection.xml",
                                       "<PresetCollection version='2' defaultPreset='0x1'>"
                                       "<Preset name='Phone' rank='3'><Container><MediaFormat>mp4</MediaFormat>"
                                       "</Container><Stream type='audio'><Codec>aac</Codec></Stream></Preset>"
                                       "</PresetCollection>");
    Varnix::IPresetCollection* collection = nullptr;
    ASSERT_EQ(loadPresetCollection(path.c_str(), &collection), Varnix::OK);
    ASSERT_NE(collection, nullptr);
    EXPECT_STREQ(collection->getData()->version, "2");
    EXPECT_EQ(collection->getData()->defaultPreset, 1);
    ASSERT_EQ(collection->getCount(), 1);
    Varnix::IPreset* preset = nullptr;
    ASSERT_EQ(collection->getPreset(0, &preset), Varnix::OK);
    EXPECT_STREQ(preset->getData()->name, "Phone");
    EXPECT_EQ(preset->getData()->rank, 3);
    EXPECT_EQ(preset->getData()->streamFlags, 1u);
    EXPECT_EQ(collection->release(), 0);
    EXPECT_EQ(preset->release(), 0);
    std::remove(path.c_str());
}

TEST_F(HostIntegration, SaveIsNotImplemented) {
    EXPECT_EQ(savePresetCollection(), Varnix::NOT_IMPLEMENTED);
}

}  // namespace
