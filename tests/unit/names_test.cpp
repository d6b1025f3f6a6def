/*
 * Checks that codec and media format names become the right identifiers, and that a name matching
 * nothing leaves one warning with the host. Names go through parse, which first compares two ways
 * of searching the name table and then calls the parser for that table. The host keeps calls and
 * records between parses, so the loops that count them per case reset it at the start of each
 * round. Expected identifiers in the two entry tables are plain numbers, so a changed constant
 * fails here too.
 */
#include <string>
#include <string_view>
#include <vector>

#include "host_test.h"
#include "name_parsing.h"

using namespace Varnix;

namespace {

enum class Table { Codec, Format };

// The loader searches the parser's texts to their zero byte, tools search views:
// every case checks that both find the same entry.
template <const auto& Names>
void expectSameEntryToTheZeroByte(const std::string& text) {
    // The two searches can get different lengths: for the text "AB\0CD" the pointer form ends
    // after 2 bytes, while the view spans all 5. Both must still give the same answer.
    EXPECT_EQ(findNameEntry<Names>(text.c_str()), findNameEntry<Names>(std::string_view(text))) << text;
}

// The comparison runs before the parser but within the same host recording. It must therefore
// contact no logger itself, or the callers' checks for no calls, or for exactly one record, would
// fail.
int32_t parse(Table table, const std::string& text) {
    if (table == Table::Codec) {
        expectSameEntryToTheZeroByte<kCodecNames>(text);
        return parseCodec(text.c_str());
    }
    expectSameEntryToTheZeroByte<kMediaFormatNames>(text);
    return parseMediaFormat(text.c_str());
}

// Shifts only a-z, by plain arithmetic and without the locale: 'h' is 104, and 104 - 97 + 65 gives
// 72, 'H'. Digits and bytes above 127 stay as they are.
std::string upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// The record also selects the checks: empty means a match, with no host call expected. An
// unmatched empty name is still told apart, because its record holds the prefix. The text is a
// std::string so that a case can carry a zero byte.
struct NameCase {
    Table table;
    std::string text;
    int32_t expected;
    std::string record;  // the warning text written for a name that matches nothing; empty when it matches
};

// The trailing space belongs to the expected text, since records are compared whole; an empty name
// leaves just this prefix.
const std::string kCodecPrefix = "Can't parse codec, str ";
const std::string kFormatPrefix = "Can't parse format, str ";

// Table order decides, not the position in the text: "aac,h264" gives H264 because h264 is the
// earlier entry, and "matroska,webm" gives WEBM for the same reason. Likewise mp3onlyffmpeg has to
// be tried before mp3, which it contains.
const NameCase kNameCases[] = {
    // Matching is by substring, in table order, after lowering A-Z.
    {Table::Codec, "h264", CODEC_H264, ""},
    {Table::Codec, "H264", CODEC_H264, ""},
    {Table::Codec, "aac,h264", CODEC_H264, ""},
    {Table::Codec, "mpeg2video", CODEC_MPEG2, ""},
    {Table::Codec, "mp3onlyffmpeg", CODEC_MP3_ONLY_FFMPEG, ""},
    {Table::Codec, "MP3OnlyFFmpeg", CODEC_MP3_ONLY_FFMPEG, ""},
    {Table::Codec, "mp3", CODEC_MP3, ""},
    {Table::Codec, "libmp3lame", CODEC_MP3, ""},
    {Table::Codec, "eac3", CODEC_AC3, ""},
    {Table::Codec, "adpcm_ms", CODEC_PCM, ""},
    {Table::Codec, "mjpeg", CODEC_MJPEG, ""},
    {Table::Codec, "@H264[", CODEC_H264, ""},
    {Table::Codec, "\xC3\x84" "AAC", CODEC_AAC, ""},
    // A name cut off by the end of the text does not match there.
    {Table::Codec, "vp8h26", CODEC_VP8, ""},
    // Nothing matches: 0 and one warning with the lowered name, every byte of it.
    {Table::Codec, "x264", CODEC_NONE, kCodecPrefix + "x264"},
    {Table::Codec, "XviD", CODEC_NONE, kCodecPrefix + "xvid"},
    {Table::Codec, "", CODEC_NONE, kCodecPrefix},
    {Table::Codec, "@Z[`{", CODEC_NONE, kCodecPrefix + "@z[`{"},
    {Table::Codec, "\xC3\x84VC \xC4VC", CODEC_NONE, kCodecPrefix + "\xC3\x84vc \xC4vc"},
    {Table::Codec, "H26 4", CODEC_NONE, kCodecPrefix + "h26 4"},
    {Table::Codec, std::string("AB\0CD", 5), CODEC_NONE, kCodecPrefix + "ab"},
    // A name's first byte as the text's last, and a second byte that is not the name's.
    {Table::Codec, "XH", CODEC_NONE, kCodecPrefix + "xh"},
    {Table::Codec, "hx264", CODEC_NONE, kCodecPrefix + "hx264"},
    // Lowered on the stack up to 64 bytes, in a copy of its own beyond.
    {Table::Codec, std::string(64, 'Q'), CODEC_NONE, kCodecPrefix + std::string(64, 'q')},
    {Table::Codec, std::string(65, 'Q'), CODEC_NONE, kCodecPrefix + std::string(65, 'q')},
    {Table::Codec, std::string(2000, 'X') + "H", CODEC_NONE, kCodecPrefix + std::string(2000, 'x') + "h"},
    {Table::Format, "mp4", FORMAT_MP4, ""},
    {Table::Format, "MP4", FORMAT_MP4, ""},
    {Table::Format, "mov,mp4,m4a,3gp", FORMAT_MP4, ""},
    {Table::Format, "matroska,webm", FORMAT_WEBM, ""},
    {Table::Format, "MaTrOsKa", FORMAT_MATROSKA, ""},
    {Table::Format, "mp3", FORMAT_MP3, ""},
    {Table::Format, "mpegts", FORMAT_MPEG, ""},
    {Table::Format, "dvd", FORMAT_DV, ""},
    {Table::Format, "wavmp", FORMAT_WAV, ""},
    {Table::Format, "mkv", FORMAT_NONE, kFormatPrefix + "mkv"},
    {Table::Format, "MKV", FORMAT_NONE, kFormatPrefix + "mkv"},
    {Table::Format, "", FORMAT_NONE, kFormatPrefix},
    {Table::Format, "\xC3\x84MKV", FORMAT_NONE, kFormatPrefix + "\xC3\x84mkv"},
    {Table::Format, "MKVD", FORMAT_NONE, kFormatPrefix + "mkvd"},
    {Table::Format, "MKVDV", FORMAT_DV, ""},
};

// The identifiers hosts know, in search order.
struct TableEntry {
    const char* name;
    int32_t id;
};

// Each row is tested by itself, so swapping rows here changes no result. The parser's own order
// shows through names that contain another, such as mp3onlyffmpeg and mp3.
const TableEntry kCodecTable[] = {
    {"h264", 2},          {"h263", 4},          {"mpeg4", 5},         {"mpeg2", 6},
    {"wmv1", 7},          {"wmv2", 8},          {"theora", 9},        {"vp8", 10},
    {"dvvideo", 12},      {"mp2", 0x10000},     {"mp3onlyffmpeg", 0x10002}, {"mp3", 0x10001},
    {"aac", 0x10003},     {"ac3", 0x10004},     {"vorbis", 0x10005},  {"wmav1", 0x10006},
    {"wmav2", 0x10007},   {"flac", 0x10008},    {"alac", 0x10009},    {"pcm", 0x1000A},
    {"amr", 0x1000B},     {"mjpeg", 13},
};

// Some names stand in both tables with different numbers: mp3 is 10 here but 0x10001 as a codec,
// and flac is 17 here but 0x10008 there. A parser searching the wrong table would be caught by
// them.
const TableEntry kFormatTable[] = {
    {"mp4", 1},   {"mov", 2},   {"3gp", 3},    {"avi", 4},   {"flv", 5},   {"wmv", 6},
    {"webm", 7},  {"matroska", 8}, {"realmedia", 9}, {"mp3", 10}, {"m4a", 11}, {"ogg", 12},
    {"mpeg", 13}, {"wtv", 14},  {"gif", 15},   {"jpeg", 16}, {"flac", 17}, {"asf", 18},
    {"wav", 19},  {"aac", 20},  {"amr", 21},   {"dv", 22},
};

}  // namespace

class NamesTest : public HostTest {};

TEST_F(NamesTest, NamesMapToIdentifiersAndUnmatchedOnesAreReported) {
    for (const NameCase& c : kNameCases) {
        SCOPED_TRACE((c.table == Table::Codec ? "codec \"" : "format \"") + c.text + "\"");
        TestHost::host().reset();
        // A separate copy is parsed, so lowering in place would show: "MP4" would come back as
        // "mp4" and differ from the case's text.
        const std::string callerText = c.text;

        EXPECT_EQ(parse(c.table, callerText), c.expected);

        EXPECT_EQ(callerText, c.text) << "the caller's text is not changed";
        const std::vector<TestHost::LogRecord> records = TestHost::host().records();
        if (c.record.empty()) {
            // Looks at all host calls and not just at records, because a logger could be created
            // without anything being written.
            EXPECT_TRUE(TestHost::host().calls().empty()) << "a match contacts no logger";
            continue;
        }
        // Stops the test when the count is wrong, since the next lines read the first record.
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].severity, 4);
        EXPECT_EQ(records[0].text, c.record);
        EXPECT_EQ(records[0].module, "Varnix");
    }
}

TEST_F(NamesTest, EveryTableNameMatchesItsOwnIdentifierInEitherCase) {
    const struct {
        Table table;
        const TableEntry* begin;
        const TableEntry* end;
    } tables[] = {{Table::Codec, std::begin(kCodecTable), std::end(kCodecTable)},
                  {Table::Format, std::begin(kFormatTable), std::end(kFormatTable)}};
    for (const auto& table : tables) {
        for (const TableEntry* entry = table.begin; entry != table.end; ++entry) {
            SCOPED_TRACE(entry->name);
            EXPECT_EQ(parse(table.table, entry->name), entry->id);
            EXPECT_EQ(parse(table.table, upper(entry->name)), entry->id);
        }
    }
    // Checked once for both tables and both spellings, so a single unmatched name anywhere in the
    // loops fails here.
    EXPECT_TRUE(TestHost::host().records().empty());
}

struct LoggerCase {
    const char* what;
    int32_t level;
    bool createLoggerFails;
    bool written;
};

TEST_F(NamesTest, UnmatchedNameIsWrittenOnlyWhenTheLoggerTakesWarnings) {
    const LoggerCase cases[] = {
        {"level 4", 4, false, true},
        {"level 3", 3, false, false},
        {"createLogger fails", 4, true, false},
    };
    for (const LoggerCase& c : cases) {
        SCOPED_TRACE(c.what);
        TestHost::host().reset();
        settings().logLevel = c.level;
        if (c.createLoggerFails) settings().createLogger.nth = TestHost::FailPlan::kAlways;

        EXPECT_EQ(parseCodec("x264"), CODEC_NONE);
        EXPECT_EQ(parseMediaFormat("mkv"), FORMAT_NONE);
        // Each round parses one unmatched codec and one unmatched format, hence two records or
        // none. The identifiers are the same in every round: a logger that fails or declines
        // warnings does not change the answer.
        EXPECT_EQ(TestHost::host().records().size(), c.written ? 2u : 0u);
    }
}
