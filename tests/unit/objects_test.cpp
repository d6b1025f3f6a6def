#include <cstring>

#include "host_test.h"
#include "preset.h"
#include "preset_collection.h"
#include "varnix/varnix.h"

using namespace Varnix;

class ObjectsTest : public HostTest {};

TEST_F(ObjectsTest, CreatePresetHandsOutOneReference) {
    IPreset* preset = nullptr;
    ASSERT_EQ(createPreset(&preset), OK);
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(TestHost::host().liveDictionaries(), 3);
    EXPECT_EQ(preset->addRef(), 2);
    EXPECT_EQ(preset->release(), 1);
    EXPECT_EQ(preset->release(), 0);
    EXPECT_EQ(TestHost::host().liveDictionaries(), 0);
}
