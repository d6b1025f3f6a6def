/*
 * Checks that file input is taken whole or refused with a reason, and that size texts turn into
 * byte counts. The fixture gives each test a folder of its own, and its helper writes exact bytes
 * there and returns the path to read. The tests then look at the returned input: whether it was
 * read, its bytes, and the problem text that a refusal carries. The size parser needs no files, so
 * its table stands outside the fixture.
 */
#include "input/read_input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;

class ReadInput : public ::testing::Test {
protected:
    // The folder is named after the running test, so tests of this fixture do not share files.
    // Removing it first clears what an aborted run may have left behind.
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("varnix-read-input-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string file(const std::string& name, const std::string& bytes) {
        const fs::path path = folder / name;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed out. Binary mode keeps line ends as given on Windows.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    fs::path folder;
};

TEST_F(ReadInput, ReadsARegularFileWhole) {
    // The length is spelled out because a plain literal would end at the NUL: 18 bytes of start
    // tag, NUL, 0xFF and 19 bytes of end tag make 39.
    const std::string bytes("<PresetCollection>\0\xFF</PresetCollection>", 39);
    const Varnix::Inspect::Input input = Varnix::Inspect::readInputFile(file("a.xml", bytes), {});
    EXPECT_TRUE(input.read()) << input.problem;
    EXPECT_EQ(input.bytes, bytes);
}

TEST_F(ReadInput, SizeLimitIsInclusive) {
    Varnix::Inspect::InputLimits limits;
    limits.maxBytes = 10;
    EXPECT_TRUE(Varnix::Inspect::readInputFile(file("ten.xml", std::string(10, 'x')), limits).read());
    const Varnix::Inspect::Input over = Varnix::Inspect::readInputFile(file("eleven.xml", std::string(11, 'x')), limits);
    EXPECT_FALSE(over.read());
    // A refused file leaves no partial content: the first 10 of the 11 bytes must not be handed
    // over.
    EXPECT_TRUE(over.bytes.empty());
    EXPECT_NE(over.problem.find("larger than the limit of 10 bytes"), std::string::npos) << over.problem;
    EXPECT_NE(over.problem.find("--max-size"), std::string::npos);
}

TEST_F(ReadInput, RefusesWhatCannotBeRead) {
    const struct {
        std::string path;
        const char* says;
    } cases[] = {
        {(folder / "missing.xml").string(), "there is no such file"},
        {folder.string(), "it is a folder"},
        {(folder / "missing" / "a.xml").string(), "there is no such file"},
    };
    for (const auto& c : cases) {
        const Varnix::Inspect::Input input = Varnix::Inspect::readInputFile(c.path, {});
        EXPECT_NE(input.problem.find(c.says), std::string::npos) << c.path << ": " << input.problem;
        EXPECT_NE(input.problem.find(c.path), std::string::npos) << input.problem;
    }
}

#ifndef _WIN32
// A plain open for reading blocks on a FIFO until a writer appears, so the kind of file has to be
// settled without waiting. If that breaks, this test hangs rather than fails.
TEST_F(ReadInput, RefusesAFifoWithoutWaitingForAWriter) {
    const fs::path fifo = folder / "fifo.xml";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const Varnix::Inspect::Input input = Varnix::Inspect::readInputFile(fifo.string(), {});
    EXPECT_NE(input.problem.find("is not a regular file"), std::string::npos) << input.problem;
}

TEST_F(ReadInput, RefusesADeviceThatNeverEnds) {
    const Varnix::Inspect::Input input = Varnix::Inspect::readInputFile("/dev/zero", {});
    EXPECT_NE(input.problem.find("is not a regular file"), std::string::npos) << input.problem;
}
#endif

// The multiples are powers of 1024, so "512K" is 512 * 1024 = 524288. The last two rows overflow
// 64 bits in different places: the twenty nines while the digits are read, 18446744073709551615G
// only when the number, which just fits, is multiplied.
TEST(ParseByteSize, AcceptsBytesAndBinaryMultiples) {
    const struct {
        const char* text;
        std::optional<std::uint64_t> bytes;
    } cases[] = {
        {"1", 1},          {"1048576", 1048576},   {"512K", 512ull << 10}, {"64m", 64ull << 20},
        {"2G", 2ull << 30}, {"0", std::nullopt},    {"", std::nullopt},     {"K", std::nullopt},
        {"12T", std::nullopt}, {"-1", std::nullopt}, {"1.5M", std::nullopt}, {"99999999999999999999", std::nullopt},
        {"18446744073709551615G", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Varnix::Inspect::parseByteSize(c.text), c.bytes) << c.text;
}

}  // namespace
