// Base fixture of the unit tests: a fresh recording host for every test, and the
// check that the test left no host object alive.
#pragma once

#include <gtest/gtest.h>

#include "recording_host.h"

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestHost::host().reset();
        liveAtStart = TestHost::host().liveObjects();
    }
    void TearDown() override { EXPECT_EQ(TestHost::host().liveObjects(), liveAtStart) << "host objects leaked"; }

    TestHost::Settings& settings() { return TestHost::host().settings(); }

private:
    int32_t liveAtStart = 0;
};
