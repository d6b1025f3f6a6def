// What the inspector offers as the value an author meant: only clear cases, and
// nothing where two readings are equally likely; certain only where no other
// reading exists.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "checks/value/value_suggestions.h"
#include "varnix_observed/load_model.h"

using Varnix::NameTable;
using Varnix::Inspection::Certainty;
using Varnix::Inspection::integerSuggestion;
using Varnix::Inspection::MeantValue;
using Varnix::Inspection::listSuggestion;
using Varnix::Inspection::nameSuggestion;
using Varnix::Inspection::pairSuggestion;

namespace {

// Marks the cases whose text has a likely reading but not the only one; a case that leaves its
// certainty out expects a certain answer.
constexpr Certainty kGuess = Certainty::suggestion;

// One input and the answer it must get. An empty meant says that nothing may be offered, and the
// certainty then plays no part.
struct Case {
    const char* written;
    std::optional<std::string> meant;
    Certainty certainty = Certainty::certain;
};

// Runs one suggestion function over a table and reports every mismatch, since EXPECT_EQ does not
// stop the loop. The function comes as a plain pointer, so callers can pass a helper or a lambda
// without captures; one that captures would not convert.
void expectSuggestions(const char* what, const std::vector<Case>& cases,
                       std::optional<MeantValue> (*suggest)(std::string_view)) {
    for (const Case& each : cases) {
        // The optional is spelled out because a MeantValue and std::nullopt share no type the
        // conditional could take. The case 1.78 wants 16:9 as a suggestion, while the case 0 wants
        // an empty optional.
        const std::optional<MeantValue> wanted =
            each.meant ? std::optional<MeantValue>(MeantValue{*each.meant, each.certainty}) : std::nullopt;
        const std::optional<MeantValue> got = suggest(each.written);
        // The message spells out the certainty, so an answer with the right text but the wrong
        // certainty can be told from a wrong text.
        EXPECT_EQ(got, wanted) << what << " " << each.written << ": got "
                               << (got ? got->text + (got->certainty == kGuess ? " (suggestion)" : " (certain)")
                                       : std::string("none"));
    }
}

// Fixes the parameter name so that pairSuggestion fits the one-argument pointer of
// expectSuggestions. The name matters to the rounding expected: 29.97 as a frame rate is
// 30000:1001, not the literal 2997:100.
std::optional<MeantValue> frameRate(std::string_view text) {
    return pairSuggestion("FrameRate", text);
}
// The same adapter for DAR, where 1.78 is expected to be read as the ratio 16:9 rather than its
// exact fraction 89:50.
std::optional<MeantValue> aspectRatio(std::string_view text) {
    return pairSuggestion("DAR", text);
}
// Binds the codec table, so a container name such as mp4 must find nothing here.
std::optional<MeantValue> codec(std::string_view text) {
    return nameSuggestion(NameTable::Codec, text);
}
std::optional<MeantValue> format(std::string_view text) {
    return nameSuggestion(NameTable::MediaFormat, text);
}

// Decimals near a 1001 rate become that rate, since 30000/1001 is 29.97003 and 24000/1001 is
// 23.97602; other decimals become a reduced fraction, as 12.5 gives 25:2. Spaces around the number
// and an fps unit in either case are dropped. Zero, a second decimal point and a number beyond 32
// bits give no answer.
TEST(ValueSuggestions, FrameRatesWithoutColon) {
    expectSuggestions("FrameRate",
                      {{"29.97", "30000:1001"}, {"23.976", "24000:1001"}, {"59.94", "60000:1001"}, {"25", "25:1"},
                       {" 25 ", "25:1"}, {"25fps", "25:1"}, {"25 FPS", "25:1"}, {"12.5", "25:2"}, {"30/1", "30:1"},
                       {"0", std::nullopt}, {"fast", std::nullopt}, {"29.97.1", std::nullopt}, {"", std::nullopt},
                       {"99999999999", std::nullopt}},
                      frameRate);
}

// A rounded decimal is only a guess: 16/9 is 1.777..., which rounds to 1.78, and 4/3 rounds to
// 1.33. In contrast 2.35 is taken exactly, as 235/100 reduced to 47:20, and is certain. A zero or
// fractional second number is refused.
TEST(ValueSuggestions, AspectRatiosWithoutColon) {
    expectSuggestions("DAR",
                      {{"16/9", "16:9"}, {"16x9", "16:9"}, {"16 X 9", "16:9"}, {"1.78", "16:9", kGuess}, {"1.33", "4:3", kGuess},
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
                       {"1,0000", std::nullopt}, {"9,999,999,999", std::nullopt}, {"48 000", "48000"},
                       {"1.000.000", "1000000"}, {"1.000", std::nullopt}, {"1 000,5", std::nullopt}},
                      [](std::string_view text) { return integerSuggestion(text); });
}

// Grouping is preferred to a list wherever it is valid, so 1,920 is one number. In 48000,44100
// neither side fits a grouping and the list is certain; 1280,720 ends in three digits but starts
// with four, so the list is only a guess. One member that is not a whole number, such as fast or
// 44.1, voids the whole answer.
TEST(ValueSuggestions, ListsWithAnotherSeparator) {
    expectSuggestions("SampleRate",
                      {{"96000, 48000, 44100", "96000|48000|44100"}, {"48000;44100", "48000|44100"},
                       {"6,000,000", "6000000"}, {"44.1kHz", "44100"}, {"48000, fast", std::nullopt},
                       {"48000, 44.1", std::nullopt}, {"1,920", "1920"}, {"44,100", "44100"},
                       {"1,280", "1280"}, {"48000,44100", "48000|44100"}, {"1280,720", "1280|720", kGuess}},
                      [](std::string_view text) { return listSuggestion(text); });
}

// Other spellings and known aliases are certain, while swapped letters, as in vorbsi or h246, give
// only a guess. Being close to an entry is not enough: h.265 is one digit away from h.264 and
// still must give nothing, because it names another codec.
TEST(ValueSuggestions, NamesOnlyWhereOneEntryIsMeant) {
    expectSuggestions("Codec",
                      {{"x264", "h264"}, {"h.264", "h264"}, {"H-264", "h264"}, {"avc", "h264"}, {"libvorbis", "vorbis"},
                       {"vorbsi", "vorbis", kGuess}, {"hevc", std::nullopt}, {"h.265", std::nullopt}, {"mp4", std::nullopt},
                       {"opus", std::nullopt}, {"h246", "h264", kGuess}, {"xvid", "mpeg4"}, {"DV", "dvvideo"},
                       {"motion jpeg", "mjpeg"}, {"vp9", std::nullopt}, {"ac4", std::nullopt}},
                      codec);
    // The same rules on the container table: mkv is an alias and certain, matroksa has two letters
    // swapped and is a guess.
    expectSuggestions("MediaFormat",
                      {{"mkv", "matroska"}, {"matroksa", "matroska", kGuess}, {"ts", std::nullopt}, {"mpg", "mpeg"},
                       {"m4v", std::nullopt}, {"f4v", std::nullopt}, {"webp", std::nullopt}},
                      format);
}

// Numbers an author writes with separators, generated from what the author
// meant: one number grouped by ',', ' ' or '.', or a list of numbers separated
// by ',', ', ' or ';'. The same text can come from two meanings ("44,100" is
// 44100, or 44 and 100): a certain reading must be the one meaning the text can
// have, so a certain answer is checked against every meaning that wrote it. The
// one rule taken as given: a ',' before exactly three digits groups thousands
// ("44,100" is 44100), so a list is not written as a valid grouping.
struct Written {
    // Not unique: the same text may be written more than once, and the test gathers all its
    // meanings under it.
    std::string text;
    std::string meant;  // the number, or the list as the library writes it
};

// Puts the separator before each digit that has a multiple of three digits left, itself included.
// For 44100 that is index 2, with three left, giving 44,100. The test for index 0 keeps 128000
// from starting with a separator, and numbers below 1000 come out unchanged.
std::string grouped(std::uint32_t number, char separator) {
    std::string digits = std::to_string(number), out;
    for (std::size_t at = 0; at < digits.size(); ++at) {
        if (at > 0 && (digits.size() - at) % 3 == 0) out += separator;
        out += digits[at];
    }
    return out;
}

std::vector<Written> writtenNumbers() {
    // A fixed seed gives the same numbers on every run with the same standard library, so a
    // failure can be repeated.
    std::mt19937 random(20270104);
    std::vector<std::uint32_t> numbers = {1000, 1920, 1280, 1080, 44100, 48000, 96000, 128000, 6000000, 1000000};
    // Draws over the full range nearly always have nine or ten digits, so every other number comes
    // from the small range to cover short ones too.
    std::uniform_int_distribution<std::uint32_t> any(0, 2147483647u), small(0, 99999);
    for (int index = 0; index < 2000; ++index) numbers.push_back(index % 2 ? any(random) : small(random));
    std::vector<Written> written;
    for (const std::uint32_t number : numbers) {
        for (const char separator : {',', ' ', '.'}) written.push_back({grouped(number, separator), std::to_string(number)});
    }
    // Takes the numbers three at a time; the bound on index + 2 keeps all three reads inside the
    // vector.
    for (std::size_t index = 0; index + 2 < numbers.size(); index += 3) {
        // The remainders keep list members short. The middle one stays below 2000 and so often has
        // three digits, the length at which a list comes closest to looking like a grouped number.
        const std::string a = std::to_string(numbers[index] % 200000), b = std::to_string(numbers[index + 1] % 2000),
                          c = std::to_string(numbers[index + 2] % 200000);
        for (const char* separator : {",", ", ", ";"}) {
            const auto add = [&written](std::string text, std::string meant) {
                const std::string_view digits = "0123456789";
                const std::size_t comma = text.find(',');
                // Looks for one to three digits, then a comma at every fourth place to the end. In
                // 44,100 the comma is at 2 and four characters remain from it, so the pair 44 and
                // 100 is left out; 1000,1920 has its comma at 4 and stays. The npos test comes
                // first because the later arithmetic needs a real position, and it lets every list
                // with semicolons through.
                const bool grouping = comma != std::string::npos && comma > 0 && comma <= 3 &&
                                      text.find_first_not_of(digits) == comma && (text.size() - comma) % 4 == 0 &&
                                      [&text, comma] {
                                          for (std::size_t at = comma; at < text.size(); at += 4) {
                                              if (text[at] != ',') return false;
                                          }
                                          return true;
                                      }();
                // The strings are moved only here, after the checks above have finished reading
                // text through a reference.
                if (!grouping) written.push_back({std::move(text), std::move(meant)});
            };
            add(a + separator + b, a + "|" + b);
            add(a + separator + b + separator + c, a + "|" + b + "|" + c);
        }
    }
    return written;
}

TEST(ValueSuggestionProperties, ACertainNumberIsTheOnlyOneTheTextCanMean) {
    std::map<std::string, std::vector<std::string>> meanings;
    // Collects every meaning under its text. If two different meanings share a text, no certain
    // answer can match both, so the check below fails for one of them.
    for (const Written& each : writtenNumbers()) meanings[each.text].push_back(each.meant);
    std::size_t certain = 0;
    for (const auto& [text, meant] : meanings) {
        // Both functions face every text, lists included, so a list that integerSuggestion took
        // for one certain number would fail too.
        for (const auto suggest : {&integerSuggestion, &listSuggestion}) {
            const std::optional<MeantValue> got = suggest(text);
            // No answer or a mere guess is always allowed here; only a claim of certainty is
            // tested.
            if (!got || got->certainty != Certainty::certain) continue;
            ++certain;
            for (const std::string& each : meant) {
                EXPECT_EQ(got->text, each) << "\"" << text << "\" is certainly " << got->text << ", but was written for "
                                           << each;
            }
        }
    }
    // Without this the test would also pass if the functions never gave a certain answer, as
    // nothing would then have been compared.
    EXPECT_GT(certain, 0u);
}

TEST(ValueSuggestionProperties, EveryGroupedNumberIsRead) {
    // Two or more groups of ',' or ' ', or two or more of '.': one reading only.
    for (const std::uint32_t number : {1920u, 44100u, 6000000u, 1000000u, 2147483647u}) {
        for (const char separator : {',', ' ', '.'}) {
            const std::string text = grouped(number, separator);
            // Leaves out 1.920 and 44.100, while 6.000.000 has two points and is checked.
            if (separator == '.' && number < 1000000) continue;  // "1.920" is also a fraction
            // Goes through listSuggestion, so this also shows that commas of a grouped number do
            // not split it. The largest number, 2147483647, is the top of the signed 32-bit range
            // and must still be read.
            const std::optional<MeantValue> read = listSuggestion(text);
            EXPECT_EQ(read, (MeantValue{std::to_string(number), Certainty::certain})) << text;
        }
    }
}

TEST(ValueSuggestionProperties, AWellKnownNameIsNeverMadeAnotherEntry) {
    // Names in common use that the tables lack; each is a name of its own, not a misspelling.
    const struct {
        NameTable table;
        std::vector<const char*> names;
    } known[] = {
        {NameTable::Codec, {"vp9", "vp6", "av1", "hevc", "h265", "h.265", "x265", "opus", "ac4", "eac3", "e-ac-3", "dts",
                            "truehd", "prores", "dnxhd", "vc1", "wmv3", "speex", "mp1", "wmav3"}},
        {NameTable::MediaFormat, {"ts", "mpegts", "m2ts", "mxf", "ogv", "m4v", "mka", "3g2", "f4v", "wma", "webp",
                                  "opus", "aiff", "caf", "ac3"}},
    };
    for (const auto& group : known) {
        for (const char* name : group.names) {
            // Even a guess fails here. The risk is in near names: ac4 differs by one character
            // from ac3, which the codec table has. The answer depends on the table, so ac3 itself
            // is tried against the container formats.
            EXPECT_EQ(nameSuggestion(group.table, name), std::nullopt) << name;
        }
    }
}

}  // namespace
