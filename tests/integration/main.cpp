/*
 * Runs the tests against the library named by the first argument GoogleTest leaves, or a default
 * name.
 */
#include <gtest/gtest.h>

#include <string>

std::string libraryPath;

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
#if defined(_WIN32)
    libraryPath = argc > 1 ? argv[1] : "varnix.dll";
#else
    libraryPath = argc > 1 ? argv[1] : "libvarnix.so";
#endif
    return RUN_ALL_TESTS();
}
