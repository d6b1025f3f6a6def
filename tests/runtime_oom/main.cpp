/*
 * Runs the tests against the library named by the first argument GoogleTest leaves over, or a
 * default name, and exits with 2 if loading fails.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "host_under_test.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
#if defined(_WIN32)
    const std::string libraryPath = argc > 1 ? argv[1] : "varnix.dll";
#else
    const std::string libraryPath = argc > 1 ? argv[1] : "libvarnix.so";
#endif
    std::string error;
    if (!HostUnderTest::open(libraryPath, error)) {
        std::fprintf(stderr, "varnix_crt_oom_tests: %s\n", error.c_str());
        return 2;
    }
    return RUN_ALL_TESTS();
}
