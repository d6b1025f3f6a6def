// What the inspector offers as the value an author meant: only clear cases, and
// nothing where two readings are equally likely.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "checks/value/value_suggestions.h"

using Varnix::NameTable;
using Varnix::Inspection::integerSuggestion;
using Varnix::Inspection::listSuggestion;
using Varnix::Inspection::nameSuggestion;
using Varnix::Inspection::pairSuggestion;

namespace {

struct Case {
    const char* written;
    std::optional<std::string> meant;
};

void expectSuggestions(const char* what, const std::vector<Case>& cases,
                       std::optional<std::string> (*suggest)(std::string_view)) {
    for (const Case& each : cases) EXPECT_EQ(suggest(each.written), each.meant) << what << " " << each.written;
}

std::optional<std::string> frameRate(std::string_view text) {
    return pairSuggestion("FrameRate", text);
}
std::optional<std::string> aspectRatio(std::string_view text) {
    return pairSuggestion("DAR", text);
}
std::optional<std::string> codec(std::string_view text) {
    return nameSuggestion(NameTable::Codec, text);
}
std::optional<std::string> format(std::string_view text) {
    return nameSuggestion(NameTable::MediaFormat, text);
}

TEST(ValueSuggestions, FrameRatesWithoutColon) {
    expectSuggestions("FrameRate",
                      {{"29.97", "30000:1001"}, {"23.976", "24000:1001"}, {"59.94", "60000:1001"}, {"25", "25:1"},
                       {" 25 ", "25:1"}, {"25fps", "25:1"}, {"25 FPS", "25:1"}, {"12.5", "25:2"}, {"30/1", "30:1"},
                       {"0", std::nullopt}, {"fast", std::nullopt}, {"29.97.1", std::nullopt}, {"", std::nullopt},
                       {"99999999999", std::nullopt}},
                      frameRate);
}

TEST(ValueSuggestions, AspectRatiosWithoutColon) {
    expectSuggestions("DAR",
                      {{"16/9", "16:9"}, {"16x9", "16:9"}, {"16 X 9", "16:9"}, {"1.78", "16:9"}, {"1.33", "4:3"},
                       {"2.35", "47:20"}, {"16/0", std::nullopt}, {"16/9.5", std::nullopt}, {"wide", std::nullopt}},
                      aspectRatio);
}

TEST(ValueSuggestions, NumbersWithUnitsOrInHexadecimal) {
    expectSuggestions("Bitrate",
                      {{"128k", "128000"}, {"128K", "128000"}, {"128kbps", "128000"}, {"1.5M", "1500000"},
                       {"8M", "8000000"}, {"0x10", "16"}, {"0X1f", "31"}, {"1.2345k", std::nullopt},
                       {"128m", std::nullopt}, {"5000M", std::nullopt}, {"1.5", std::nullopt}, {"k", std::nullopt},
                       {"0xZZ", std::nullopt}, {"6,000,000", "6000000"}, {"128,000", "128000"},
                       {"44.1kHz", "44100"}, {"48 kHz", "48000"}, {"44100 Hz", "44100"}, {"6,00,000", std::nullopt},
                       {"1,0000", std::nullopt}, {"9,999,999,999", std::nullopt}},
                      [](std::string_view text) { return integerSuggestion(text); });
}

TEST(ValueSuggestions, ListsWithAnotherSeparator) {
    expectSuggestions("SampleRate",
                      {{"96000, 48000, 44100", "96000|48000|44100"}, {"48000;44100", "48000|44100"},
                       {"6,000,000", "6000000"}, {"44.1kHz", "44100"}, {"48000, fast", std::nullopt},
                       {"48000, 44.1", std::nullopt}},
                      [](std::string_view text) { return listSuggestion(text); });
}

TEST(ValueSuggestions, NamesOnlyWhereOneEntryIsMeant) {
    expectSuggestions("Codec",
                      {{"x264", "h264"}, {"h.264", "h264"}, {"H-264", "h264"}, {"avc", "h264"}, {"libvorbis", "vorbis"},
                       {"vorbsi", "vorbis"}, {"hevc", std::nullopt}, {"h.265", std::nullopt}, {"mp4", std::nullopt},
                       {"opus", std::nullopt}, {"h246", "h264"}, {"xvid", "mpeg4"}, {"DV", "dvvideo"},
                       {"motion jpeg", "mjpeg"}},
                      codec);
    expectSuggestions("MediaFormat",
                      {{"mkv", "matroska"}, {"matroksa", "matroska"}, {"ts", std::nullopt}, {"mpg", "mpeg"}}, format);
}

}  // namespace
