// readStreams: the Stream children of one preset element, read into the audio and
// video dictionaries of the recording host, with the stream bits of the record.
#include <cstring>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "host_test.h"
#include "varnix/kestrin/object_ptr.h"
#include "varnix/kestrin/services.h"
#include "recorded_items.h"
#include "stream_reader.h"
#include "thrown.h"

using namespace Varnix;
using Kestrin::CObjectPtr;
using Kestrin::IDictionary;
using Kestrin::ItemType;
using TestHost::host;

namespace {

// Each test parses a small preset, runs readStreams over it and compares three results: the kind
// of exception, the items and calls the recording host saw, and the record. The parameters pass as
// text through the reader into whichever dictionary the stream's type selects. A test that walks a
// table must call startCase before each row, or items, calls and stream bits of the previous row
// would be counted in the next.
class StreamReaderTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        createDictionaries();
    }
    void TearDown() override {
        // The fixture's members outlive TearDown, so both dictionaries are released by hand first.
        // Otherwise they would still be alive while the host's own teardown runs.
        audio.reset();
        video.reset();
        HostTest::TearDown();
    }

    // A new case of a table: the previous case left nothing alive, and this one
    // starts with new dictionaries, a zeroed record and an empty call log.
    void startCase() {
        // This repeats TearDown and SetUp inside one test, in the same order: references go first,
        // then the host is closed and opened again, and only then can new dictionaries be created.
        audio.reset();
        video.reset();
        HostTest::TearDown();
        HostTest::SetUp();
        createDictionaries();
        record = PresetData{};
    }

    // Reads the preset element `presetXml` as the loader would parse it.
    Thrown read(const std::string& presetXml, IDictionary* audioParams, IDictionary* videoParams) {
        // The document dies when read returns, while the items are compared afterwards. A stored
        // value therefore has to be a copy and cannot point into the parsed text.
        pugi::xml_document document;
        // With parse_full, comments and processing instructions become nodes too, so the reader
        // really meets them in the cases that contain them. It also means that presetXml must
        // begin with the preset element, because first_child would otherwise be a comment or a
        // declaration.
        const pugi::xml_parse_result parsed = document.load_string(presetXml.c_str(), pugi::parse_full);
        // A fatal assertion needs a function that returns void, so a parse failure is only noted
        // here and the read still runs on whatever was parsed.
        EXPECT_TRUE(parsed) << parsed.description() << " in " << presetXml;
        UnobservedWalk walk;
        return thrownBy([&] { readStreams(document.first_child(), record, audioParams, videoParams, walk); });
    }
    Thrown read(const std::string& presetXml) { return read(presetXml, audio.get(), video.get()); }

    // One Stream of `type` holding `parameters`, inside a preset element.
    static std::string stream(const std::string& type, const std::string& parameters) {
        // Both arguments are pasted in as markup, which lets a case pass entities, CDATA or whole
        // elements. A type holding an apostrophe would end the attribute early.
        return "<P><Stream type='" + type + "'>" + parameters + "</Stream></P>";
    }

    std::vector<ItemValue> audioItems() const { return recordedItems(audio.get()); }
    std::vector<ItemValue> videoItems() const { return recordedItems(video.get()); }

    void createDictionaries() {
        createDictionary(audio.put());
        createDictionary(video.put());
        host().reset();  // the calls of a case start with the reader's
    }

    // These hold the test's own references; the reader is handed plain pointers from get().
    CObjectPtr<IDictionary> audio;
    CObjectPtr<IDictionary> video;
    PresetData record{};
};

using Items = std::vector<ItemValue>;

// One row of a table. Empty items with kNothingThrown mean that the parameter was passed over,
// while empty items with an exception mean that the conversion failed before an item was added.
struct IntegerCase {
    const char* text;
    Items items;
    Thrown thrown;
};

// The number is read in base ten up to the first character that does not fit, so "128k" gives 128
// and "0x10" gives 0. Text without a digit, such as "-", is an invalid argument. The limits are
// those of 32 signed bits: 2147483647 is stored, and -2147483649, one below the minimum, is out of
// range.
TEST_F(StreamReaderTest, BitrateTextsOfBothKinds) {
    const IntegerCase cases[] = {
        {"  128000\n\t", {binaryItem("Bitrate", {128000})}, kNothingThrown},
        {"128k", {binaryItem("Bitrate", {128})}, kNothingThrown},
        {"0x10", {binaryItem("Bitrate", {0})}, kNothingThrown},
        {"-5", {binaryItem("Bitrate", {-5})}, kNothingThrown},
        {"+7", {binaryItem("Bitrate", {7})}, kNothingThrown},
        {"2147483647", {binaryItem("Bitrate", {2147483647})}, kNothingThrown},
        {"abc", {}, kInvalidArgument},
        {"-", {}, kInvalidArgument},
        {"99999999999", {}, kOutOfRange},
        {"-2147483649", {}, kOutOfRange},
    };
    for (const char* kind : {"audio", "video"}) {
        for (const IntegerCase& c : cases) {
            startCase();
            EXPECT_EQ(read(stream(kind, std::string("<Bitrate>") + c.text + "</Bitrate>")), c.thrown)
                << kind << " " << c.text;
            // The same table serves both kinds, so only the dictionary to look in depends on the
            // kind.
            EXPECT_EQ(std::string(kind) == "audio" ? audioItems() : videoItems(), c.items) << kind << " " << c.text;
        }
    }
}

// An element without text of its own is skipped without an error, unlike "abc", which throws. The
// parser drops text made only of white space, so that case counts as empty as well. Later pieces
// are not joined: "1", a comment and "2" give 1, not 12. Character references are decoded before
// the conversion, so 0x31 and 50 become the digits of 12.
TEST_F(StreamReaderTest, TextIsTheFirstCharacterDataOrCdataChild) {
    const IntegerCase cases[] = {
        {"<Bitrate><![CDATA[96000]]></Bitrate>", {binaryItem("Bitrate", {96000})}, kNothingThrown},
        {"<Bitrate><!-- none --></Bitrate>", {}, kNothingThrown},
        {"<Bitrate>  \n\t </Bitrate>", {}, kNothingThrown},
        {"<Bitrate></Bitrate>", {}, kNothingThrown},
        {"<Bitrate/>", {}, kNothingThrown},
        {"<Bitrate><!-- rate -->64000</Bitrate>", {binaryItem("Bitrate", {64000})}, kNothingThrown},
        {"<Bitrate><?pi x?>32000</Bitrate>", {binaryItem("Bitrate", {32000})}, kNothingThrown},
        {"<Bitrate>1<!-- split -->2</Bitrate>", {binaryItem("Bitrate", {1})}, kNothingThrown},
        {"<Bitrate><Value>5</Value></Bitrate>", {}, kNothingThrown},
        {"<Bitrate>&#x31;&#50;</Bitrate>", {binaryItem("Bitrate", {12})}, kNothingThrown},
    };
    for (const IntegerCase& c : cases) {
        startCase();
        EXPECT_EQ(read(stream("audio", c.text)), c.thrown) << c.text;
        EXPECT_EQ(audioItems(), c.items) << c.text;
    }
}

TEST_F(StreamReaderTest, AudioParametersInVocabularyOrderWithTheirStoredForms) {
    // Written in reverse order: the vocabulary, not the document, orders the items.
    ASSERT_EQ(read(stream("audio",
                          "<QScale>4</QScale><AdditionalCodecParam>high speed</AdditionalCodecParam>"
                          "<Bitrate>192000</Bitrate><ChannelLayout>3</ChannelLayout>"
                          "<SampleRate>44100|48000</SampleRate><Codec>AAC</Codec>")),
              kNothingThrown);
    // "AAC" is stored under the same number as "aac" in the other tests, so the case of a codec
    // name does not matter.
    EXPECT_EQ(audioItems(), (Items{binaryItem("Codec", {0x10003}), binaryItem("SampleRate", {44100, 48000}),
                                   binaryItem("ChannelLayout", {3}), binaryItem("Bitrate", {192000}),
                                   textItem("AdditionalCodecParam", "high speed"), binaryItem("QScale", {4})}));
    // Each parameter is finished with addItem, getInfo and setValue before the next one starts.
    // The number after the key is the item type, and the one after setValue is the size in bytes:
    // two sample rates take 2 * 4 = 8, and "high speed" takes 10, so no terminating null is
    // stored.
    EXPECT_EQ(recordedItemCalls(),
              (std::vector<std::string>{"addItem Codec 3", "getInfo", "setValue 4", "addItem SampleRate 3", "getInfo",
                                        "setValue 8", "addItem ChannelLayout 3", "getInfo", "setValue 4",
                                        "addItem Bitrate 3", "getInfo", "setValue 4", "addItem AdditionalCodecParam 1",
                                        "getInfo", "setValue 10", "addItem QScale 3", "getInfo", "setValue 4"}));
    EXPECT_TRUE(videoItems().empty());
    EXPECT_EQ(record.streamFlags, STREAM_AUDIO);
    EXPECT_TRUE(host().records().empty());
}

// The video order is a different one: AdditionalCodecParam comes right after Codec here, but next
// to last for audio.
TEST_F(StreamReaderTest, VideoParametersInVocabularyOrderWithTheirStoredForms) {
    ASSERT_EQ(read(stream("video",
                          "<QScale>2</QScale><DAR>16:9</DAR><FrameRate>30000:1001</FrameRate>"
                          "<FrameFmt>0|1|2</FrameFmt><Bitrate>8000000</Bitrate><Height>1080|720</Height>"
                          "<Width>1920|1280</Width><AdditionalCodecParam> crf=23 </AdditionalCodecParam>"
                          "<Codec>h264</Codec>")),
              kNothingThrown);
    EXPECT_EQ(videoItems(),
              (Items{binaryItem("Codec", {2}), textItem("AdditionalCodecParam", " crf=23 "),
                     binaryItem("Width", {1920, 1280}), binaryItem("Height", {1080, 720}),
                     binaryItem("Bitrate", {8000000}), binaryItem("FrameFmt", {0, 1, 2}),
                     rationalItem("FrameRate", 30000, 1001), rationalItem("DAR", 16, 9), binaryItem("QScale", {2})}));
    // Three FrameFmt values take 3 * 4 = 12 bytes. A rational is a pair of 32-bit numbers and
    // takes 8, with item type 4 in place of 3.
    EXPECT_EQ(recordedItemCalls(),
              (std::vector<std::string>{"addItem Codec 3", "getInfo", "setValue 4", "addItem AdditionalCodecParam 1",
                                        "getInfo", "setValue 8", "addItem Width 3", "getInfo", "setValue 8",
                                        "addItem Height 3", "getInfo", "setValue 8", "addItem Bitrate 3", "getInfo",
                                        "setValue 4", "addItem FrameFmt 3", "getInfo", "setValue 12",
                                        "addItem FrameRate 4", "getInfo", "setValue 8", "addItem DAR 4", "getInfo",
                                        "setValue 8", "addItem QScale 3", "getInfo", "setValue 4"}));
    EXPECT_TRUE(audioItems().empty());
    EXPECT_EQ(record.streamFlags, STREAM_VIDEO);
}

// A list is converted as a whole before its item is added, so one bad piece loses the whole list.
// In "1|4294967296" the 1 is fine, yet nothing is stored, because the second piece is 2^32. The
// bar at the end of "44100|" opens an empty last piece, which is an invalid argument.
TEST_F(StreamReaderTest, IntegerListsOfEitherKind) {
    const IntegerCase cases[] = {
        {"<SampleRate>44100</SampleRate>", {binaryItem("SampleRate", {44100})}, kNothingThrown},
        {"<SampleRate>8000|16000|22050|44100|48000</SampleRate>",
         {binaryItem("SampleRate", {8000, 16000, 22050, 44100, 48000})},
         kNothingThrown},
        {"<SampleRate>44100|</SampleRate>", {}, kInvalidArgument},
        {"<SampleRate>a|1</SampleRate>", {}, kInvalidArgument},
        {"<SampleRate>1|4294967296</SampleRate>", {}, kOutOfRange},
    };
    for (const IntegerCase& c : cases) {
        startCase();
        EXPECT_EQ(read(stream("audio", c.text)), c.thrown) << c.text;
        EXPECT_EQ(audioItems(), c.items) << c.text;
    }
}

// Two pieces around the colon make the pair, and a third is ignored: "16:9:1" is stored as 16 and
// 9. A text without a colon gives its one number to both halves. An empty half, as in "25:" or
// ":1", is an invalid argument.
TEST_F(StreamReaderTest, FrameRateAndDarPairs) {
    struct PairCase {
        const char* text;
        int32_t first;
        int32_t second;
        Thrown thrown;
    };
    const PairCase cases[] = {
        {"30000:1001", 30000, 1001, kNothingThrown}, {"120:1", 120, 1, kNothingThrown},
        {"16:9:1", 16, 9, kNothingThrown},           {"25", 25, 25, kNothingThrown},
        {"25:", 0, 0, kInvalidArgument},             {":1", 0, 0, kInvalidArgument},
        {"1:99999999999", 0, 0, kOutOfRange},
    };
    for (const char* key : {"FrameRate", "DAR"}) {
        for (const PairCase& c : cases) {
            startCase();
            const std::string element = std::string("<") + key + ">" + c.text + "</" + key + ">";
            EXPECT_EQ(read(stream("video", element)), c.thrown) << element;
            // The zeros in the failing rows are never compared, since a row that throws expects no
            // item at all.
            const Items expected = c.thrown == kNothingThrown ? Items{rationalItem(key, c.first, c.second)} : Items{};
            EXPECT_EQ(videoItems(), expected) << element;
        }
    }
}

// Unlike the numbers, this text is neither trimmed nor converted. Only the parser changes it, by
// decoding entities and unwrapping CDATA; the two UTF-8 bytes of the accented letter pass through
// as they are.
TEST_F(StreamReaderTest, AdditionalCodecParamIsStoredAsItsBytes) {
    const struct {
        const char* xml;
        std::string bytes;
    } cases[] = {
        {"fast start", "fast start"},
        {"  padded\t", "  padded\t"},
        {"a &amp; b &lt;c&gt;", "a & b <c>"},
        {"<![CDATA[x=<1>]]>", "x=<1>"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
    };
    for (const auto& c : cases) {
        startCase();
        EXPECT_EQ(read(stream("audio", std::string("<AdditionalCodecParam>") + c.xml + "</AdditionalCodecParam>")),
                  kNothingThrown);
        EXPECT_EQ(audioItems(), Items{textItem("AdditionalCodecParam", c.bytes)}) << c.xml;
    }
}

// An unknown name does not end the reading: the item is still added, with the value 0, and one
// record of severity 4 is logged. The logged name is in lower case although the document says
// "XviD", so it is the lowered form that is looked up.
TEST_F(StreamReaderTest, UnknownCodecIsStoredAsNoneWithAWarning) {
    ASSERT_EQ(read(stream("video", "<Codec>XviD</Codec>")), kNothingThrown);
    EXPECT_EQ(videoItems(), Items{binaryItem("Codec", {0})});
    const std::vector<TestHost::LogRecord> records = host().records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].severity, 4);
    EXPECT_EQ(records[0].text, "Can't parse codec, str xvid");
}

// Names must match exactly, including case and prefix, so "codec" and "x:Codec" are passed over,
// and so is a Codec nested inside Group. Width and FrameRate mean nothing in an audio stream, just
// as SampleRate and ChannelLayout mean nothing in a video one. The video stream stores nothing
// here, but its flag is set.
TEST_F(StreamReaderTest, ElementsOutsideTheKindsVocabularyAreIgnored) {
    ASSERT_EQ(read("<P><Stream type='audio'><Width>640</Width><FrameRate>25</FrameRate><codec>aac</codec>"
                   "<x:Codec>aac</x:Codec><Group><Codec>aac</Codec></Group><Bitrate>1</Bitrate>"
                   "<Bitrate>2</Bitrate></Stream>"
                   "<Stream type='video'><SampleRate>44100</SampleRate><ChannelLayout>3</ChannelLayout>"
                   "<Other>1</Other></Stream></P>"),
              kNothingThrown);
    EXPECT_EQ(audioItems(), Items{binaryItem("Bitrate", {1})});  // only the first of two counts
    EXPECT_TRUE(videoItems().empty());
    EXPECT_EQ(record.streamFlags, STREAM_AUDIO | STREAM_VIDEO);
}

// Streams of one kind share a dictionary and their items are appended, so Codec appears twice in
// it and the second does not replace the first. Bitrate stands between the two because the first
// stream is read to its end before the next. Only direct children named exactly Stream count,
// which leaves out the nested flac and the lower-case pcm.
TEST_F(StreamReaderTest, EveryStreamIsReadInDocumentOrder) {
    ASSERT_EQ(read("<P><Stream type='audio'><Codec>mp3</Codec><Bitrate>1</Bitrate></Stream>"
                   "<Container/>text<!-- between --><Stream type='audio'><Codec>aac</Codec></Stream>"
                   "<Stream type='video'><Codec>vp8</Codec></Stream>"
                   "<Streams><Stream type='audio'><Codec>flac</Codec></Stream></Streams>"
                   "<stream type='audio'><Codec>pcm</Codec></stream></P>"),
              kNothingThrown);
    EXPECT_EQ(audioItems(), (Items{binaryItem("Codec", {0x10001}), binaryItem("Bitrate", {1}),
                                   binaryItem("Codec", {0x10003})}));
    EXPECT_EQ(videoItems(), Items{binaryItem("Codec", {10})});
}

// The type is searched for the lower-case words "audio" and "video" anywhere in it, so "x-audio"
// matches while "Audio" and "aud io" do not. A stream that matches neither adds no bit and no
// item.
TEST_F(StreamReaderTest, TypeAttributeSelectsTheKind) {
    const struct {
        const char* stream;
        uint32_t flags;
        bool audioItem;
        bool videoItem;
    } cases[] = {
        {"<Stream type='audio'>", STREAM_AUDIO, true, false},
        {"<Stream type='video'>", STREAM_VIDEO, false, true},
        {"<Stream type='Audio'>", 0, false, false},
        {"<Stream type='VIDEO'>", 0, false, false},
        {"<Stream type='audio/aac'>", STREAM_AUDIO, true, false},
        {"<Stream type='x-audio'>", STREAM_AUDIO, true, false},
        {"<Stream type='videoaudio'>", STREAM_AUDIO, true, false},  // "audio" is tested first
        {"<Stream type='x-video-1'>", STREAM_VIDEO, false, true},
        {"<Stream type=''>", 0, false, false},
        {"<Stream>", 0, false, false},
        {"<Stream kind='audio'>", 0, false, false},
        {"<Stream Type='audio'>", 0, false, false},
        {"<Stream type='aud io'>", 0, false, false},
        {"<Stream type='video' type='audio'>", STREAM_VIDEO, false, true},  // the first occurrence counts
    };
    for (const auto& c : cases) {
        startCase();
        record.streamFlags = 0x80;  // bits are only added
        EXPECT_EQ(read(std::string("<P>") + c.stream + "<Codec>h264</Codec></Stream></P>"), kNothingThrown);
        EXPECT_EQ(record.streamFlags, 0x80 | c.flags) << c.stream;
        // Counting is enough here: a codec the reader did not know would be stored as well, so the
        // count depends on the stream's kind alone.
        EXPECT_EQ(audioItems().size(), c.audioItem ? 1u : 0u) << c.stream;
        EXPECT_EQ(videoItems().size(), c.videoItem ? 1u : 0u) << c.stream;
    }
}

// The bit comes from the Stream element itself, not from a stored parameter. The empty Bitrate
// does not even lead to an addItem call, which the check of the call log shows.
TEST_F(StreamReaderTest, FlagsAreSetBeforeAndWithoutAnyParameter) {
    const struct {
        const char* preset;
        uint32_t flags;
    } cases[] = {
        {"<P/>", 0},
        {"<P><Stream type='audio'/></P>", STREAM_AUDIO},
        {"<P><Stream type='video'/><Stream type='audio'/></P>", STREAM_AUDIO | STREAM_VIDEO},
        {"<P><Stream type='audio'><Bitrate/></Stream><Stream type='audio'/></P>", STREAM_AUDIO},
    };
    for (const auto& c : cases) {
        startCase();
        EXPECT_EQ(read(c.preset), kNothingThrown);
        EXPECT_EQ(record.streamFlags, c.flags) << c.preset;
        EXPECT_TRUE(audioItems().empty() && videoItems().empty()) << c.preset;
        EXPECT_TRUE(recordedItemCalls().empty()) << c.preset;
    }
}

// In "640|x" the first piece converts and the second throws, so Width is never added. Height and
// the third stream, with its QScale, are not reached. The video bit is already set by then, and
// nothing stored earlier is taken back.
TEST_F(StreamReaderTest, FailedConversionEndsTheReadingAndKeepsEarlierItems) {
    const Thrown thrown = read("<P><Stream type='audio'><Codec>aac</Codec><Bitrate>128000</Bitrate></Stream>"
                               "<Stream type='video'><Codec>h264</Codec><Width>640|x</Width><Height>480</Height>"
                               "</Stream><Stream type='audio'><QScale>1</QScale></Stream></P>");
    EXPECT_EQ(thrown, kInvalidArgument);
    EXPECT_EQ(audioItems(), (Items{binaryItem("Codec", {0x10003}), binaryItem("Bitrate", {128000})}));
    EXPECT_EQ(videoItems(), Items{binaryItem("Codec", {2})});
    EXPECT_EQ(record.streamFlags, STREAM_AUDIO | STREAM_VIDEO);
    // The reader takes no extra reference and gives back the one it gets from addItem. Three
    // releases match the three items stored: two for audio and one for video.
    const TestHost::ReferenceCalls itemCalls = host().referenceCalls(TestHost::ObjectKind::Item);
    EXPECT_EQ(itemCalls.addRefs, 0);
    EXPECT_EQ(itemCalls.releases, 3);
}

// After a failed addItem the reader asks for no getInfo and no setValue, and goes on with the next
// parameter. Codec is the first call and fails, so only Bitrate is stored, and no error reaches
// the caller or the log.
TEST_F(StreamReaderTest, FailedAddItemSkipsOnlyThatParameter) {
    for (bool leaveItem : {false, true}) {
        startCase();
        settings().addItem.nth = 1;
        settings().leaveItemOnFailure = leaveItem;
        ASSERT_EQ(read(stream("audio", "<Codec>aac</Codec><Bitrate>1</Bitrate>")), kNothingThrown);
        EXPECT_EQ(audioItems(), Items{binaryItem("Bitrate", {1})});
        EXPECT_EQ(recordedItemCalls(),
                  (std::vector<std::string>{"addItem Codec 3", "addItem Bitrate 3", "getInfo", "setValue 4"}));
        // The item a failing addItem left behind is released too.
        EXPECT_EQ(host().referenceCalls(TestHost::ObjectKind::Item).releases, leaveItem ? 2 : 1);
        EXPECT_TRUE(host().records().empty());
    }
}

// Even with nothing stored, the read ends normally and the stream's bit stays set, so the bit does
// not prove that the dictionary has items.
TEST_F(StreamReaderTest, EveryAddItemFailing) {
    settings().addItem.nth = TestHost::FailPlan::kAlways;
    ASSERT_EQ(read(stream("video", "<Codec>h264</Codec><Width>1</Width><FrameRate>1:2</FrameRate>")), kNothingThrown);
    EXPECT_TRUE(videoItems().empty());
    EXPECT_EQ(record.streamFlags, STREAM_VIDEO);
    EXPECT_EQ(recordedItemCalls(), (std::vector<std::string>{"addItem Codec 3", "addItem Width 3", "addItem FrameRate 4"}));
}

// The item is added with the type the parameter needs, and the value follows only if getInfo
// confirms that type. On a mismatch the item stays in the dictionary without a value. With String
// reported, Codec stays empty and AdditionalCodecParam is written; with Binary it is the other way
// round. In the last row getInfo fills in nothing, and this must not pass for a match.
TEST_F(StreamReaderTest, ValueIsWrittenOnlyWhenGetInfoReportsTheRequestedType) {
    const struct {
        std::optional<ItemType> reported;
        bool fillsNothing;
        Items items;
    } cases[] = {
        {ItemType::String, false,
         {itemWithoutValue("Codec", ItemType::Binary), textItem("AdditionalCodecParam", "x")}},
        {ItemType::Binary, false,
         {binaryItem("Codec", {0x10003}), itemWithoutValue("AdditionalCodecParam", ItemType::String)}},
        {ItemType::Rational, false,
         {itemWithoutValue("Codec", ItemType::Binary), itemWithoutValue("AdditionalCodecParam", ItemType::String)}},
        {std::nullopt, true,
         {itemWithoutValue("Codec", ItemType::Binary), itemWithoutValue("AdditionalCodecParam", ItemType::String)}},
    };
    for (const auto& c : cases) {
        startCase();
        settings().reportedType = c.reported;
        settings().getInfoFillsNothing = c.fillsNothing;
        ASSERT_EQ(read(stream("audio", "<Codec>aac</Codec><AdditionalCodecParam>x</AdditionalCodecParam>")),
                  kNothingThrown);
        EXPECT_EQ(audioItems(), c.items);
        // Both items are released, whether or not a value was written.
        EXPECT_EQ(host().referenceCalls(TestHost::ObjectKind::Item).releases, 2);
    }
}

// A null dictionary is allowed for either kind. The audio codec leads to no host call, and the
// three calls in the log all come from the video stream.
TEST_F(StreamReaderTest, NullDictionaryTakesNothingButTheFlagIsSet) {
    ASSERT_EQ(read("<P><Stream type='audio'><Codec>aac</Codec></Stream>"
                   "<Stream type='video'><Codec>h264</Codec></Stream></P>",
                   nullptr, video.get()),
              kNothingThrown);
    EXPECT_EQ(record.streamFlags, STREAM_AUDIO | STREAM_VIDEO);
    EXPECT_EQ(videoItems(), Items{binaryItem("Codec", {2})});
    EXPECT_EQ(recordedItemCalls(), (std::vector<std::string>{"addItem Codec 3", "getInfo", "setValue 4"}));

    startCase();
    // A text that cannot be converted throws even when there is no dictionary to store it in, so
    // passing null does not turn off the checking of values.
    EXPECT_EQ(read(stream("video", "<Bitrate>abc</Bitrate>"), nullptr, nullptr), kInvalidArgument)
        << "conversion still comes first";
    EXPECT_EQ(record.streamFlags, STREAM_VIDEO);
}

TEST_F(StreamReaderTest, OnlyStreamFlagsOfTheRecordIsTouched) {
    // Filling each byte with 0xA5 makes a stray write of zero visible, which a zeroed record would
    // hide. The expected record differs from the filled one by the video bit at most.
    PresetData before;
    std::memset(&before, 0xA5, sizeof before);
    record = before;
    ASSERT_EQ(read(stream("video", "<Codec>h264</Codec>")), kNothingThrown);
    before.streamFlags |= STREAM_VIDEO;
    EXPECT_EQ(std::memcmp(&record, &before, sizeof before), 0);
}

}  // namespace
