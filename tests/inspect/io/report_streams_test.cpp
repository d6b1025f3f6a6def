/*
 * Checks that a report and its messages reach their two streams unchanged, and that a write
 * failure on one stream is told on the other. Each test hands a pair of C streams to the object
 * under test, writes, calls finish for the verdict and only then reads back what arrived. The
 * stream holders are declared before the object that writes to them, so they are destroyed after
 * it.
 */
#include "varnix_output/report_streams.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A temporary file to write into and read back.
class Capture {
public:
    Capture() : file(std::tmpfile()) {}
    ~Capture() { std::fclose(file); }
    // Each holder closes its stream when destroyed, so a copy would close the same one twice.
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    // The flush has to come before the rewind and the reading, as C requires when an update stream
    // turns from writing to reading.
    std::string text() {
        std::fflush(file);
        std::rewind(file);
        std::string out;
        char buffer[256];
        std::size_t count;
        while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) out.append(buffer, count);
        return out;
    }

    std::FILE* const file;
};

// A stream on which every write fails: a file opened for reading only.
class Unwritable {
public:
    Unwritable() : path(std::filesystem::temp_directory_path() / "varnix-unwritable-stream") {
        // The file must exist before it can be opened for reading only, and this unnamed stream is
        // closed again before that happens.
        std::ofstream(path) << "x";
        file = std::fopen(path.string().c_str(), "rb");
    }
    ~Unwritable() {
        if (file) std::fclose(file);
        std::filesystem::remove(path);
    }
    Unwritable(const Unwritable&) = delete;
    Unwritable& operator=(const Unwritable&) = delete;

    std::filesystem::path path;
    std::FILE* file = nullptr;
};

TEST(ReportStreams, WritesEveryByteNulIncluded) {
    Capture out, err;
    Varnix::Output::ReportStreams streams("tool", out.file, err.file);
    streams.report(std::string_view("before\0after\n", 13));
    EXPECT_TRUE(streams.finish());
    EXPECT_EQ(out.text(), std::string("before\0after\n", 13));
    EXPECT_EQ(err.text(), "");
}

TEST(ReportStreams, AFailedReportIsToldOnStandardError) {
    Unwritable out;
    ASSERT_NE(out.file, nullptr);
    Capture err;
    Varnix::Output::ReportStreams streams("tool", out.file, err.file);
    streams.report("lost\n");
    streams.message("a message\n");
    EXPECT_FALSE(streams.finish());
    // Finding the text at position 0 makes this a test of how the output starts. What follows the
    // colon is left out of the comparison and shown on failure.
    EXPECT_EQ(err.text().rfind("a message\ntool: cannot write to standard output: ", 0), 0u) << err.text();
}

TEST(ReportStreams, AFailedMessageIsToldOnStandardOutput) {
    Capture out;
    Unwritable err;
    ASSERT_NE(err.file, nullptr);
    Varnix::Output::ReportStreams streams("tool", out.file, err.file);
    streams.report("report\n");
    streams.message("lost\n");
    EXPECT_FALSE(streams.finish());
    EXPECT_EQ(out.text().rfind("report\ntool: cannot write to standard error: ", 0), 0u) << out.text();
}

}  // namespace
