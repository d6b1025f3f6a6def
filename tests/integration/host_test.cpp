// The exports driven the way a host drives them, through the loaded library.
#include <cerrno>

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

// The C library calls of a load set errno (a file that is not there, a number out
// of range); the host's errno is as it was after every call.
TEST_F(HostIntegration, TheHostsErrnoIsKept) {
    const std::string outOfRange = writeFile("integration_out_of_range.xml",
                                             "<PresetCollection><P><Stream type='audio'>"
                                             "<Bitrate>99999999999999999999</Bitrate></Stream></P></PresetCollection>");
    for (const std::string& path : {outOfRange, std::string("integration-no-such-file.xml")}) {
        SCOPED_TRACE(path);
        errno = 12345;
        Varnix::IPresetCollection* collection = nullptr;
        EXPECT_EQ(loadPresetCollection(path.c_str(), &collection), Varnix::FAILED);
        EXPECT_EQ(errno, 12345);
    }
    std::remove(outOfRange.c_str());
}

TEST_F(HostIntegration, SaveIsNotImplemented) {
    EXPECT_EQ(savePresetCollection(), Varnix::NOT_IMPLEMENTED);
}

}  // namespace
