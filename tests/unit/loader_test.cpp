// loadPresetCollection end to end, with the recording host: documents written to
// files, the collection and presets read back, and every host object accounted for.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "preset_readback.h"
#include "grouping_locale.h"
#include "host_test.h"
#include "varnix/kestrin/object_ptr.h"
#include "recorded_items.h"
#include "varnix/varnix.h"

using namespace Varnix;
using Kestrin::CObjectPtr;
using Kestrin::IDictionary;
using TestHost::host;

namespace {

using Items = std::vector<ItemValue>;

// A document on disk for the length of a test.
class DocumentFile {
public:
    // The name is relative, so the file lands in the working directory. The stream is a temporary
    // that is destroyed at the end of its statement, so the bytes are flushed and the file closed
    // before a test hands out path(). Binary mode matters for the documents with "\r\n" and for
    // the UTF-16 and UTF-32 ones, whose bytes must reach the disk unchanged.
    DocumentFile(const std::string& baseName, const std::string& bytes) : name("loader_test_" + baseName) {
        std::ofstream(this->name, std::ios::binary) << bytes;
    }
    // The object owns the file on disk. Copying is deleted because a copy's destructor would
    // remove the file while the other object still names it.
    ~DocumentFile() { std::remove(name.c_str()); }
    DocumentFile(const DocumentFile&) = delete;
    DocumentFile& operator=(const DocumentFile&) = delete;

    // The pointer belongs to the name member, so it is valid only while this DocumentFile lives.
    const char* path() const { return name.c_str(); }

private:
    std::string name;
};

using PresetContents = TestSupport::PresetReadBack<Items>;

std::vector<PresetContents> presetsOf(IPresetCollection& collection) {
    return TestSupport::readBackPresets(collection, recordedItems);
}

// A preset record with the texts given and zero everywhere else.
PresetData presetRecord(const char* category, const char* name, const char* desc, const char* extension,
                        const char* id, int32_t rank, uint32_t streamFlags) {
    // Zeroing the record first makes the bytes behind each text zero, and expectSameRecord relies
    // on that when it compares whole records. The snprintf calls below write no further than the
    // text's terminator and would cut a text too long for its field.
    PresetData data{};
    std::snprintf(data.category, sizeof data.category, "%s", category);
    std::snprintf(data.name, sizeof data.name, "%s", name);
    std::snprintf(data.desc, sizeof data.desc, "%s", desc);
    std::snprintf(data.extension, sizeof data.extension, "%s", extension);
    std::snprintf(data.id, sizeof data.id, "%s", id);
    data.rank = rank;
    data.streamFlags = streamFlags;
    return data;
}

// Compares field by field first, so that a failure names the field, and then the whole record.
// `where` tells which preset of a document was wrong.
void expectSameRecord(const PresetData& actual, const PresetData& expected, const std::string& where) {
    EXPECT_STREQ(actual.category, expected.category) << where;
    EXPECT_STREQ(actual.name, expected.name) << where;
    EXPECT_STREQ(actual.desc, expected.desc) << where;
    EXPECT_STREQ(actual.extension, expected.extension) << where;
    EXPECT_STREQ(actual.id, expected.id) << where;
    EXPECT_EQ(actual.rank, expected.rank) << where;
    EXPECT_EQ(actual.streamFlags, expected.streamFlags) << where;
    // EXPECT_STREQ stops at the terminator. With an `expected` built by presetRecord, this
    // comparison also demands zeros in the unused rest of each text field, so leftover bytes in a
    // loaded record fail the test.
    EXPECT_EQ(std::memcmp(&actual, &expected, sizeof actual), 0) << where << ": bytes behind the texts differ";
}

// Joins the four header fields with "|". The categories text may contain "|" itself:
// "1.2|Phones|Web|1|Web" is version 1.2, categories "Phones|Web", default preset 1 and default
// category "Web". A header with nothing set gives "||0|".
std::string header(const PresetCollectionData& data) {
    return std::string(data.version) + "|" + data.categories + "|" + std::to_string(data.defaultPreset) + "|" +
           data.defaultCategory;
}

// Fixture for the tests that load one document at a time: load() writes the document, loads it
// into `collection`, and the test then reads the collection back. Tests that check the out pointer
// itself call loadPresetCollection directly with a raw pointer.
class LoaderTest : public HostTest {
protected:
    // Loads `xml` into `collection`; the result of the load.
    Result load(const std::string& xml) {
        // The file is removed when load() returns, so whatever a test reads from the collection
        // afterwards has to come from memory and not from the document.
        const DocumentFile file(testName(), xml);
        return loadPresetCollection(file.path(), collection.put());
    }

    // The log texts, in order.
    std::vector<std::string> recordTexts() const {
        // Texts only; tests that care about severity, module or source file go to host().records()
        // themselves.
        std::vector<std::string> texts;
        for (const TestHost::LogRecord& record : host().records()) texts.push_back(record.text);
        return texts;
    }

    // Names the file after the running test, for example "Utf8ByteOrderMarkIsSkipped.xml", to
    // which DocumentFile adds its prefix. Callable only while a test runs, because GoogleTest has
    // no current test info outside of one.
    static std::string testName() {
        return ::testing::UnitTest::GetInstance()->current_test_info()->name() + std::string(".xml");
    }

    // The collection keeps host dictionaries alive, so it is released before the base class
    // finishes the test. In the other order those dictionaries would still count as live objects
    // during the base teardown.
    void TearDown() override {
        collection.reset();
        HostTest::TearDown();
    }

    // Holds the result of the latest load(). Tests that loop over cases load into it again and
    // again.
    CObjectPtr<IPresetCollection> collection;
};

// The ordinary case with its variations: attributes in different orders, an unknown attribute, a
// preset element called Item instead of Preset, a preset without a container, and a comment
// between presets. None of these may write a log record.
TEST_F(LoaderTest, ReadsHeaderPresetsAndTheirDictionaries) {
    ASSERT_EQ(load("<?xml version='1.0'?>\n"
                   "<PresetCollection defaultCategory='Web' defaultPreset='0x1' categories='Phones|Web' version='1.2'>\n"
                   "  <!-- phones -->\n"
                   "  <Preset category='Phones' name='Phone' desc='For phones' extension='mp4' id='phone' rank='10'>\n"
                   "    <Container><MediaFormat>mp4</MediaFormat></Container>\n"
                   "    <Stream type='video'><Codec>h264</Codec><FrameRate>30000:1001</FrameRate></Stream>\n"
                   "    <Stream type='audio'><Codec>aac</Codec><SampleRate>48000|44100</SampleRate></Stream>\n"
                   "  </Preset>\n"
                   "  <Item rank='-3' id='second' extension='webm' desc='' name='Web' category='Web' unknown='x'>\n"
                   "    <Container><MediaFormat>webm</MediaFormat></Container>\n"
                   "    <Stream type='video'><Width>1280</Width></Stream>\n"
                   "  </Item>\n"
                   "  <Preset name='Audio only'><Stream type='audio'><Bitrate>128000</Bitrate></Stream></Preset>\n"
                   "</PresetCollection>\n"),
              OK);
    ASSERT_TRUE(collection);
    // The attribute '0x1' arrives as the number 1, since defaultPreset accepts hexadecimal.
    EXPECT_EQ(header(*collection->getData()), "1.2|Phones|Web|1|Web");
    const std::vector<PresetContents> presets = presetsOf(*collection);
    // ASSERT rather than EXPECT, because the lines below index the vector and must not run when a
    // preset is missing.
    ASSERT_EQ(presets.size(), 3u);

    // The 3 is both stream flags together, as this preset has a video and an audio stream. The
    // next two presets have one stream each and one flag each.
    expectSameRecord(presets[0].data, presetRecord("Phones", "Phone", "For phones", "mp4", "phone", 10, 3), "first");
    EXPECT_EQ(presets[0].container, Items{binaryItem("MediaFormat", {1})});
    // "30000:1001" becomes one rational item with numerator 30000 and denominator 1001, while
    // "48000|44100" below becomes a single binary item holding two numbers in the order written.
    EXPECT_EQ(presets[0].video, (Items{binaryItem("Codec", {2}), rationalItem("FrameRate", 30000, 1001)}));
    EXPECT_EQ(presets[0].audio, (Items{binaryItem("Codec", {0x10003}), binaryItem("SampleRate", {48000, 44100})}));

    expectSameRecord(presets[1].data, presetRecord("Web", "Web", "", "webm", "second", -3, STREAM_VIDEO), "second");
    EXPECT_EQ(presets[1].container, Items{binaryItem("MediaFormat", {7})});
    EXPECT_EQ(presets[1].video, Items{binaryItem("Width", {1280})});
    EXPECT_TRUE(presets[1].audio.empty());

    expectSameRecord(presets[2].data, presetRecord("", "Audio only", "", "", "", 0, STREAM_AUDIO), "third");
    EXPECT_TRUE(presets[2].container.empty());
    EXPECT_EQ(presets[2].audio, Items{binaryItem("Bitrate", {128000})});
    EXPECT_TRUE(host().records().empty());
}

// Pins down which MediaFormat counts: the first one directly inside the first Container. An empty
// first Container therefore hides a filled second one, and a MediaFormat nested in another element
// or placed outside a Container is not found. The value is the element's text, trimmed and
// lower-cased, whether plain or CDATA; attributes do not matter. An unknown or empty format is
// still stored, as 0, and leaves one log record.
TEST_F(LoaderTest, ContainerFormatComesFromTheFirstContainersFirstMediaFormat) {
    const struct {
        const char* children;
        Items container;
        std::vector<std::string> records;
    } cases[] = {
        {"", {}, {}},
        {"<Container/>", {}, {}},
        {"<Container><MediaFormat>mov</MediaFormat><MediaFormat>avi</MediaFormat></Container>",
         {binaryItem("MediaFormat", {2})},
         {}},
        {"<Container/><Container><MediaFormat>mp4</MediaFormat></Container>", {}, {}},
        {"<Container><MediaFormat>avi</MediaFormat></Container><Container><MediaFormat>mp4</MediaFormat></Container>",
         {binaryItem("MediaFormat", {4})},
         {}},
        {"<Container><Group><MediaFormat>mp4</MediaFormat></Group></Container>", {}, {}},
        {"<MediaFormat>mp4</MediaFormat>", {}, {}},
        {"<Container format='avi'><MediaFormat name='avi'> mp4 </MediaFormat></Container>",
         {binaryItem("MediaFormat", {1})},
         {}},
        {"<Container><MediaFormat><![CDATA[mov]]></MediaFormat></Container>", {binaryItem("MediaFormat", {2})}, {}},
        {"<Container><MediaFormat><!-- c -->flv</MediaFormat></Container>", {binaryItem("MediaFormat", {5})}, {}},
        {"<Container><MediaFormat/></Container>",
         {binaryItem("MediaFormat", {0})},
         {"Can't parse format, str "}},
        {"<Container><MediaFormat>MKV</MediaFormat></Container>",
         {binaryItem("MediaFormat", {0})},
         {"Can't parse format, str mkv"}},
        {"<Container><MediaFormat>matroska,webm</MediaFormat></Container>", {binaryItem("MediaFormat", {7})}, {}},
    };
    for (const auto& c : cases) {
        // Clears the records of the previous case, so that the comparison with c.records sees this
        // document's records alone.
        host().reset();
        ASSERT_EQ(load(std::string("<PresetCollection><P>") + c.children + "</P></PresetCollection>"), OK);
        const std::vector<PresetContents> presets = presetsOf(*collection);
        ASSERT_EQ(presets.size(), 1u);
        EXPECT_EQ(presets[0].container, c.container) << c.children;
        EXPECT_EQ(recordTexts(), c.records) << c.children;
    }
}

// Two ways for the host to spoil the MediaFormat item. In the first round addItem fails, so the
// container stays empty. In the second addItem works but getInfo reports String for a Binary item,
// so the item is listed but its value is never set. Both times the load succeeds without a log
// record.
TEST_F(LoaderTest, MediaFormatItemFailuresLeaveThePresetWithoutFormat) {
    const std::string document = "<PresetCollection><P><Container><MediaFormat>mp4</MediaFormat></Container>"
                                 "<Stream type='audio'><Bitrate>1</Bitrate></Stream></P></PresetCollection>";
    for (bool reportOtherType : {false, true}) {
        host().reset();
        // Failing call number 1 hits MediaFormat, because the container's item is added before the
        // stream's Bitrate. In the second round 0 means that no call fails.
        settings().addItem.nth = reportOtherType ? 0 : 1;
        // The failing addItem leaves an item behind in spite of its error result, so the loader
        // holds a reference it has to release even on this path.
        settings().leaveItemOnFailure = true;
        if (reportOtherType) settings().reportedType = Kestrin::ItemType::String;
        ASSERT_EQ(load(document), OK);
        const std::vector<PresetContents> presets = presetsOf(*collection);
        ASSERT_EQ(presets.size(), 1u);
        const Items expected =
            reportOtherType ? Items{itemWithoutValue("MediaFormat", Kestrin::ItemType::Binary)} : Items{};
        EXPECT_EQ(presets[0].container, expected);
        // Only the number of audio items is checked, because in the second round the false type is
        // reported for Bitrate as well.
        EXPECT_EQ(presets[0].audio.size(), 1u) << "loading goes on";
        EXPECT_TRUE(host().records().empty());
    }
}

// One of the three createDictionary calls of a preset fails per case. The items meant for that
// dictionary are lost, the other two are filled as usual, and the load still returns OK.
TEST_F(LoaderTest, ADictionaryTheHostDidNotGiveIsSkipped) {
    const std::string document = "<PresetCollection><P><Container><MediaFormat>mp4</MediaFormat></Container>"
                                 "<Stream type='audio'><Codec>aac</Codec></Stream>"
                                 "<Stream type='video'><Codec>h264</Codec></Stream></P></PresetCollection>";
    const Items container{binaryItem("MediaFormat", {1})};
    const Items audio{binaryItem("Codec", {0x10003})};
    const Items video{binaryItem("Codec", {2})};
    // A preset asks for its audio, video and container dictionaries in that order.
    const struct {
        int failingCall;
        Items container;
        Items audio;
        Items video;
    } cases[] = {{1, container, {}, video}, {2, container, audio, {}}, {3, {}, audio, video}};
    for (const auto& c : cases) {
        host().reset();
        settings().createDictionary.nth = c.failingCall;
        ASSERT_EQ(load(document), OK) << c.failingCall;
        const std::vector<PresetContents> presets = presetsOf(*collection);
        ASSERT_EQ(presets.size(), 1u);
        // The flags follow the Stream elements in the document, not the dictionaries, so a stream
        // whose dictionary is missing keeps its flag.
        EXPECT_EQ(presets[0].data.streamFlags, STREAM_AUDIO | STREAM_VIDEO) << c.failingCall;
        EXPECT_EQ(presets[0].container, c.container) << c.failingCall;
        EXPECT_EQ(presets[0].audio, c.audio) << c.failingCall;
        EXPECT_EQ(presets[0].video, c.video) << c.failingCall;
        // Three dictionaries asked for and one refused leaves two. From the second case on this
        // also shows that loading again into the same pointer let go of the previous collection,
        // which would otherwise add its own two.
        EXPECT_EQ(host().liveDictionaries(), 2) << c.failingCall;
    }
}

// Documents that cannot be parsed yield FAILED, an untouched out pointer and three records: the
// path, the description and the offset. Offsets count bytes from 0. In "mismatch" the opening tags
// take 18 and 3 bytes and "</" two more, so the wrong name Q stands at 23; in "unclosed" the
// 18-byte document fails at its last byte, 17.
TEST_F(LoaderTest, UnloadableDocumentsFailWithThreeRecords) {
    const struct {
        const char* name;
        const char* content;  // null: no file at all
        const char* description;
        const char* offset;
    } cases[] = {
        {"missing", nullptr, "File was not found", "0"},
        {"empty", "", "No document element found", "0"},
        {"blank", "  \n", "No document element found", "3"},
        {"comment only", "<!-- nothing -->", "No document element found", "16"},
        {"mismatch", "<PresetCollection><P></Q></PresetCollection>", "Start-end tags mismatch", "23"},
        {"unclosed", "<PresetCollection>", "Start-end tags mismatch", "17"},
    };
    for (const auto& c : cases) {
        host().reset();
        const std::string path = std::string("loader_test_") + c.name + ".xml";
        // A null content writes no file, which keeps "missing" apart from "empty", where a file of
        // zero bytes exists.
        if (c.content) std::ofstream(path, std::ios::binary) << c.content;
        // A made-up address that is only compared and never dereferenced. With a null start value
        // the test could not tell an out pointer left alone from one that was set to null.
        IPresetCollection* const untouched = reinterpret_cast<IPresetCollection*>(0x1234);
        IPresetCollection* out = untouched;
        EXPECT_EQ(loadPresetCollection(path.c_str(), &out), FAILED) << c.name;
        EXPECT_EQ(out, untouched) << c.name;
        // Removed by hand because no DocumentFile is used here. For "missing" there is nothing to
        // remove, and the call's error result is ignored.
        std::remove(path.c_str());

        EXPECT_EQ(recordTexts(), (std::vector<std::string>{"Failed to parse XML [" + path + "]",
                                                           std::string("Error description: ") + c.description,
                                                           std::string("Error offset: ") + c.offset}))
            << c.name;
        // Three calls for each of the three records: a logger is created, asked for its level, and
        // written to.
        EXPECT_EQ(host().calls(), (std::vector<std::string>{"createLogger", "getLevel", "write", "createLogger",
                                                            "getLevel", "write", "createLogger", "getLevel", "write"}))
            << c.name << ": one logger per record, and no dictionary";
        for (const TestHost::LogRecord& record : host().records()) {
            EXPECT_EQ(record.severity, 3);
            EXPECT_EQ(record.module, "Varnix");
            EXPECT_FALSE(record.moduleIsNull);
            EXPECT_NE(record.file.find("varnix.cpp"), std::string::npos) << record.file;
        }
        // Each logger comes from createLogger with one reference that is not counted as an addRef.
        // Three loggers therefore need three more releases than addRefs to be gone.
        const TestHost::ReferenceCalls loggerCalls = host().referenceCalls(TestHost::ObjectKind::Logger);
        EXPECT_EQ(loggerCalls.releases, loggerCalls.addRefs + 3) << c.name;
    }
}

// The offset has four digits so that digit grouping, if it were applied, would show up as a
// separator. It is 18 bytes for the opening tag, 1300 spaces, 3 for "<P>" and 2 for "</", which
// makes 1323.
TEST_F(LoaderTest, ErrorOffsetIsWrittenWithoutTheHostsDigitGrouping) {
    const GroupingLocale hostLocale;
    const DocumentFile file("grouping.xml", "<PresetCollection>" + std::string(1300, ' ') + "<P></Q>");
    // The out pointer may be null on the failing path too; the records are written all the same.
    EXPECT_EQ(loadPresetCollection(file.path(), nullptr), FAILED);
    EXPECT_EQ(recordTexts(), (std::vector<std::string>{std::string("Failed to parse XML [") + file.path() + "]",
                                                       "Error description: Start-end tags mismatch",
                                                       "Error offset: 1323"}));
}

// A null path gives the same result and records as a missing file, and shows as empty brackets in
// the first record. Both rounds matter, since the out pointer may be null at the same time.
TEST_F(LoaderTest, NullPathIsAFileThatCannotBeOpened) {
    for (bool nullOut : {false, true}) {
        host().reset();
        IPresetCollection* out = nullptr;
        EXPECT_EQ(loadPresetCollection(nullptr, nullOut ? nullptr : &out), FAILED);
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(recordTexts(), (std::vector<std::string>{"Failed to parse XML []", "Error description: File was not found",
                                                           "Error offset: 0"}));
    }
}

// The load failure records have severity 3, so they are written when the logger's level is 3 or
// higher. Levels 2 and -1 suppress them, and so does a createLogger that fails. The result is
// FAILED in each case, whether or not anything could be logged.
TEST_F(LoaderTest, LoadFailureRecordsFollowTheLoggersLevel) {
    const struct {
        int32_t level;
        bool failCreateLogger;
        std::size_t records;
    } cases[] = {{2, false, 0}, {-1, false, 0}, {3, false, 3}, {4, false, 3}, {4, true, 0}};
    for (const auto& c : cases) {
        host().reset();
        settings().logLevel = c.level;
        if (c.failCreateLogger) {
            // The failing call still stores a logger object. It must not be written to, since
            // createLogger reported failure, but it must be released.
            settings().createLogger.nth = TestHost::FailPlan::kAlways;
            settings().leaveLoggerOnFailure = true;
        }
        IPresetCollection* out = nullptr;
        EXPECT_EQ(loadPresetCollection("loader_test_no_such_file.xml", &out), FAILED) << c.level;
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(host().records().size(), c.records) << c.level;
        // Every logger was released, also the one a failing createLogger left behind.
        const TestHost::ReferenceCalls loggerCalls = host().referenceCalls(TestHost::ObjectKind::Logger);
        // The excess of 3 holds even where no record was written: a logger is obtained for each of
        // the three records before the level is known.
        EXPECT_EQ(loggerCalls.releases, loggerCalls.addRefs + 3) << c.level;
    }
}

// A document that parses but offers no presets is a success with an empty collection. The
// collection element has to be at the top level and its name is case-sensitive; otherwise its
// attributes are ignored and the header stays "||0|".
TEST_F(LoaderTest, DocumentsWithoutPresetsAreLoaded) {
    const struct {
        const char* document;
        const char* header;
    } cases[] = {
        {"<Other version='1'><Preset name='x'/></Other>", "||0|"},
        {"<Root><PresetCollection version='1'><P/></PresetCollection></Root>", "||0|"},
        {"<presetcollection version='1'><P/></presetcollection>", "||0|"},
        {"<PresetCollection/>", "||0|"},
        {"<PresetCollection version='2' categories='A|B' defaultPreset='3' defaultCategory='B'>"
         "<!-- none yet --></PresetCollection>",
         "2|A|B|3|B"},
        // The header comes from the element, the preset list from the instruction.
        {"<?PresetCollection version='9'?><PresetCollection version='1'><P/><P/></PresetCollection>", "1||0|"},
    };
    for (const auto& c : cases) {
        host().reset();
        ASSERT_EQ(load(c.document), OK) << c.document;
        EXPECT_EQ(header(*collection->getData()), c.header) << c.document;
        EXPECT_EQ(collection->getCount(), 0) << c.document;
        // Dictionaries are created per preset, so a collection without presets must not hold one.
        EXPECT_EQ(host().liveDictionaries(), 0) << c.document;
    }
}

// A declaration, a document type, comments and an instruction may surround the collection element
// without disturbing it.
TEST_F(LoaderTest, TopLevelNodesAroundTheCollectionAreAccepted) {
    ASSERT_EQ(load("<?xml version='1.0' encoding='UTF-8' standalone='yes'?>\r\n"
                   "<!DOCTYPE PresetCollection [<!ELEMENT PresetCollection ANY>]>\r\n"
                   "<!-- before --><?editor mode='x'?>\r\n"
                   "<PresetCollection version='1'>\r\n<P name='only'/>\r\n</PresetCollection>\r\n"
                   "<!-- after -->\r\n"),
              OK);
    EXPECT_STREQ(collection->getData()->version, "1");
    const std::vector<PresetContents> presets = presetsOf(*collection);
    // The line breaks around <P> do not count as presets. Text that consists of white space
    // differs here from a word between the elements, which does become a preset.
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_STREQ(presets[0].data.name, "only");
}

// Two top-level elements are not a parse error. The second collection is ignored entirely: neither
// its version nor its presets b and c are merged into the first.
TEST_F(LoaderTest, OnlyTheFirstTopLevelCollectionIsRead) {
    ASSERT_EQ(load("<PresetCollection version='1'><P name='a'/></PresetCollection>"
                   "<PresetCollection version='2'><P name='b'/><P name='c'/></PresetCollection>"),
              OK);
    EXPECT_STREQ(collection->getData()->version, "1");
    const std::vector<PresetContents> presets = presetsOf(*collection);
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_STREQ(presets[0].data.name, "a");
}

// Presets are taken from the child nodes whatever their kind or element name. The text "word", the
// CDATA section and the instruction each become a blank preset, which makes six with the three
// elements. A repeated name is kept as a preset of its own.
TEST_F(LoaderTest, EveryChildButACommentIsAPreset) {
    ASSERT_EQ(load("<PresetCollection><!-- c --><A name='first' rank='1'/>word<B name='second' rank='2'/>"
                   "<![CDATA[data]]><?pi x?><A name='first'/></PresetCollection>"),
              OK);
    const std::vector<PresetContents> presets = presetsOf(*collection);
    ASSERT_EQ(presets.size(), 6u);
    // In document order: first, the blank one for "word", second, the blank ones for the CDATA
    // section and the instruction, and the second element named first, whose rank is 0 because it
    // has no rank attribute.
    const PresetData expected[] = {presetRecord("", "first", "", "", "", 1, 0), presetRecord("", "", "", "", "", 0, 0),
                                   presetRecord("", "second", "", "", "", 2, 0), presetRecord("", "", "", "", "", 0, 0),
                                   presetRecord("", "", "", "", "", 0, 0), presetRecord("", "first", "", "", "", 0, 0)};
    for (std::size_t i = 0; i < presets.size(); ++i) {
        expectSameRecord(presets[i].data, expected[i], "preset " + std::to_string(i));
        EXPECT_TRUE(presets[i].container.empty() && presets[i].audio.empty() && presets[i].video.empty());
    }
}

// Entities are decoded, with numeric references turned into UTF-8, so &#233; gives the bytes C3
// A9. Tabs and line breaks become one space each, "\r\n" counting as a single break, but spaces at
// the ends are kept. Of two attributes with the same name the first wins. Names are matched with
// their case and prefix, so Name and x:name are not name.
TEST_F(LoaderTest, AttributeTextsAsTheParserDeliversThem) {
    const struct {
        const char* attribute;
        std::string name;
    } cases[] = {
        {"name='a &amp; b &lt;c&gt; &quot;d&quot; &apos;e&apos;'", "a & b <c> \"d\" 'e'"},
        {"name='two\nlines'", "two lines"},
        {"name='two\r\nlines'", "two lines"},
        {"name='tab\there'", "tab here"},
        {"name='&#233;&#x263A;'", "\xC3\xA9\xE2\x98\xBA"},
        {"name='  spaced  '", "  spaced  "},
        {"name=''", ""},
        {"name='first' name='second'", "first"},
        {"Name='upper'", ""},
        {"x:name='prefixed'", ""},
    };
    for (const auto& c : cases) {
        host().reset();
        ASSERT_EQ(load(std::string("<PresetCollection><P ") + c.attribute + "/></PresetCollection>"), OK)
            << c.attribute;
        ASSERT_EQ(collection->getCount(), 1);
        EXPECT_EQ(presetsOf(*collection)[0].data.name, c.name) << c.attribute;
    }
}

// A text field takes 1023 bytes and a terminator; longer values are shortened without failing the
// load. The cut counts bytes and not characters: after 1022 letters only the first of the euro
// sign's three bytes fits.
TEST_F(LoaderTest, LongAttributesAreCutAfter1023Bytes) {
    const std::string euro = "\xE2\x82\xAC";  // three bytes
    const struct {
        std::string value;
        std::string stored;
    } cases[] = {
        {std::string(1023, 'x'), std::string(1023, 'x')},
        {std::string(1024, 'x'), std::string(1023, 'x')},
        {std::string(5000, 'y'), std::string(1023, 'y')},
        {std::string(1022, 'z') + euro, std::string(1022, 'z') + euro.substr(0, 1)},
    };
    for (const auto& c : cases) {
        host().reset();
        ASSERT_EQ(load("<PresetCollection categories='" + c.value + "'><P desc='" + c.value +
                       "'/></PresetCollection>"),
                  OK);
        // The array starts as zeros and copy() adds no terminator of its own, so the comparisons
        // below check the whole field: the text, its terminator and the zeros behind it.
        char expected[kTextFieldSize] = {};
        c.stored.copy(expected, c.stored.size());
        EXPECT_EQ(std::memcmp(collection->getData()->categories, expected, sizeof expected), 0) << c.value.size();
        EXPECT_EQ(std::memcmp(presetsOf(*collection)[0].data.desc, expected, sizeof expected), 0) << c.value.size();
    }
}

// The same text goes through both number attributes, which follow different rules. defaultPreset
// also reads hexadecimal after "0x" or "0X", with an optional minus but not a plus, while rank is
// decimal and stops at the x: "0x1F" gives 31 and 0. Common to both: leading white space is
// skipped, reading ends at the first character that does not fit, a text without digits gives 0,
// "010" is ten, and values outside the 32-bit range are clamped to its nearest end.
TEST_F(LoaderTest, DefaultPresetAndRankTexts) {
    const struct {
        const char* text;
        int32_t defaultPreset;
        int32_t rank;
    } cases[] = {
        {"0x1F", 31, 0},
        {"0X1f", 31, 0},
        {"-0x10", -16, 0},
        {" 42 ", 42, 42},
        {"010", 10, 10},
        {"0xFFFFFFFF", 2147483647, 0},
        {"-0xFFFFFFFF", INT32_MIN, 0},
        {"+0x10", 0, 0},
        {"0x", 0, 0},
        {"0xg", 0, 0},
        {"abc", 0, 0},
        {"", 0, 0},
        {"- 5", 0, 0},
        {"  7abc", 7, 7},
        {"-3", -3, -3},
        {"+4", 4, 4},
        {"\t\n12", 12, 12},
        {"99999999999", 2147483647, 2147483647},
        {"-99999999999", INT32_MIN, INT32_MIN},
        {"2147483647", 2147483647, 2147483647},
        {"1.9", 1, 1},
    };
    for (const auto& c : cases) {
        host().reset();
        ASSERT_EQ(load(std::string("<PresetCollection defaultPreset='") + c.text + "'><P rank='" + c.text +
                       "'/></PresetCollection>"),
                  OK);
        EXPECT_EQ(collection->getData()->defaultPreset, c.defaultPreset) << "defaultPreset '" << c.text << "'";
        EXPECT_EQ(presetsOf(*collection)[0].data.rank, c.rank) << "rank '" << c.text << "'";
    }
    // A missing attribute gives 0 for both, the same as a text without a number.
    ASSERT_EQ(load("<PresetCollection><P/></PresetCollection>"), OK);
    EXPECT_EQ(collection->getData()->defaultPreset, 0);
    EXPECT_EQ(presetsOf(*collection)[0].data.rank, 0);
}

// With a null out pointer the document is still loaded in full, as the recorded calls show, and
// the finished collection is destroyed before the function returns.
TEST_F(LoaderTest, NullOutBuildsAndDestroysTheCollection) {
    const DocumentFile file(testName(), "<PresetCollection><P><Container><MediaFormat>mp4</MediaFormat></Container>"
                                        "<Stream type='audio'><Codec>aac</Codec></Stream></P></PresetCollection>");
    EXPECT_EQ(loadPresetCollection(file.path(), nullptr), OK);
    // The call log is a history, so it still lists the three dictionaries after they are gone;
    // liveDictionaries() tells what exists now.
    const std::vector<std::string> calls = host().calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "createDictionary"), 3);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "addItem MediaFormat 3"), 1);
    EXPECT_EQ(host().liveDictionaries(), 0);
}

// Uses a raw pointer instead of the fixture's smart pointer, so that the only release made on the
// caller's behalf is the one written below.
TEST_F(LoaderTest, TheCallersOneReleaseDestroysEverything) {
    const DocumentFile file(testName(), "<PresetCollection><P><Container><MediaFormat>mp4</MediaFormat></Container>"
                                        "</P><P/></PresetCollection>");
    IPresetCollection* out = nullptr;
    ASSERT_EQ(loadPresetCollection(file.path(), &out), OK);
    ASSERT_NE(out, nullptr);
    // Three dictionaries for each of the two presets; the empty <P/> gets its three as well.
    EXPECT_EQ(host().liveDictionaries(), 6);
    EXPECT_EQ(host().referenceCalls(TestHost::ObjectKind::Item).releases, 1) << "the item is not kept";
    // A result of 0 means that the caller held the last reference. Destroying the collection then
    // has to release the six dictionaries, which the next line checks.
    EXPECT_EQ(out->release(), 0);
    EXPECT_EQ(host().liveDictionaries(), 0);
}

// Unlike an unknown codec or a missing dictionary, a number that cannot be converted fails the
// whole load. The bad preset stands between a good one and one that must never be reached, so the
// test covers both the clean-up of finished work and the early stop. In the second case 44100
// converts and the number after "|" is too large.
TEST_F(LoaderTest, FailedConversionFailsTheLoadAndReleasesEverything) {
    const struct {
        const char* stream;
        const char* reason;
    } cases[] = {
        {"<Bitrate>abc</Bitrate>", "invalid stoi argument"},
        {"<SampleRate>44100|99999999999</SampleRate>", "stoi argument out of range"},
        {"<ChannelLayout>:</ChannelLayout>", "invalid stoi argument"},
    };
    for (const auto& c : cases) {
        host().reset();
        const int32_t liveBefore = host().liveObjects();
        const DocumentFile file(testName(),
                                std::string("<PresetCollection version='1'><P name='good'>"
                                            "<Container><MediaFormat>mp4</MediaFormat></Container>"
                                            "<Stream type='video'><Codec>h264</Codec></Stream></P>"
                                            "<P name='bad'><Stream type='audio'><Codec>aac</Codec>") +
                                    c.stream + "</Stream></P><P name='never'/></PresetCollection>");
        IPresetCollection* const untouched = reinterpret_cast<IPresetCollection*>(0x1234);
        IPresetCollection* out = untouched;
        EXPECT_EQ(loadPresetCollection(file.path(), &out), FAILED) << c.stream;
        EXPECT_EQ(out, untouched);
        // One record here instead of the three for a parse error, carrying the path and the
        // message of the conversion error.
        EXPECT_EQ(recordTexts(), std::vector<std::string>{std::string("Failed to load preset collection [") +
                                                          file.path() + "]: " + c.reason})
            << c.stream;
        const std::vector<TestHost::LogRecord> records = host().records();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].severity, 3);
        EXPECT_EQ(records[0].module, "Varnix");
        const std::vector<std::string> calls = host().calls();
        // Two presets with three dictionaries each. The third preset would raise the count to
        // nine.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "createDictionary"), 6) << "the third preset is not read";
        // The good preset's dictionaries and items have to go too, not just those of the preset
        // that failed.
        EXPECT_EQ(host().liveObjects(), liveBefore) << c.stream;
    }
}

// "25:" has nothing after the colon to convert. The load must fail the same way when there is no
// out pointer to leave alone and when the level 2 keeps the severity 3 record from being written.
TEST_F(LoaderTest, ConversionFailureWithANullOutOrALowLevel) {
    const DocumentFile file(testName(),
                            "<PresetCollection><P><Stream type='video'><FrameRate>25:</FrameRate></Stream></P>"
                            "</PresetCollection>");
    for (int32_t level : {3, 2}) {
        host().reset();
        settings().logLevel = level;
        EXPECT_EQ(loadPresetCollection(file.path(), nullptr), FAILED) << level;
        EXPECT_EQ(host().records().size(), level >= 3 ? 1u : 0u) << level;
    }
}

// The document below, encoded in UTF-16 or UTF-32, with or without byte-order mark.
std::string encoded(const std::u32string& text, int unitSize, bool bigEndian, bool byteOrderMark) {
    // Works in two steps: the text is first turned into code units, and the units are then split
    // into bytes. The byte-order mark is put in as an ordinary unit, so it gets the chosen byte
    // order like the rest: FF FE in little-endian UTF-16 and FE FF in big-endian.
    std::u32string units;
    if (byteOrderMark) units.push_back(0xFEFF);
    for (char32_t c : text) {
        // Code points above 0xFFFF need two units in UTF-16. For U+1F600 the remainder is 0xF600;
        // its upper bits give 0xD83D and its lower ten bits 0xDE00. In UTF-32 the code point fits
        // in one unit and takes the other branch.
        if (unitSize == 2 && c > 0xFFFF) {
            units.push_back(0xD800 + ((c - 0x10000) >> 10));
            units.push_back(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            units.push_back(c);
        }
    }
    std::string bytes;
    for (char32_t unit : units) {
        for (int i = 0; i < unitSize; ++i) {
            // The byte written first is the highest for big-endian and the lowest for
            // little-endian. With two-byte units the shifts are 8 then 0, or 0 then 8.
            const int shift = 8 * (bigEndian ? unitSize - 1 - i : i);
            bytes.push_back(static_cast<char>((unit >> shift) & 0xFF));
        }
    }
    return bytes;
}

// The same document in eight encodings has to give the same UTF-8 texts, in the header, in a
// preset's record and in a dictionary item. It has no XML declaration, so without a byte-order
// mark the encoding can only be told from the bytes themselves. The name mixes characters that
// take one, two, three and four bytes in UTF-8.
TEST_F(LoaderTest, WideEncodingsLoadToTheSameUtf8Values) {
    const std::u32string document =
        U"<PresetCollection version='\u00E9t\u00E9'><P name='caf\u00E9 \u263A \U0001F600' id='\u4E2D'>"
        U"<Container><MediaFormat>mp4</MediaFormat></Container>"
        U"<Stream type='audio'><AdditionalCodecParam>\u00FC=1</AdditionalCodecParam></Stream></P></PresetCollection>";
    const struct {
        const char* name;
        int unitSize;
        bool bigEndian;
        bool byteOrderMark;
    } encodings[] = {
        {"UTF-16 LE with BOM", 2, false, true}, {"UTF-16 LE", 2, false, false},
        {"UTF-16 BE with BOM", 2, true, true},  {"UTF-16 BE", 2, true, false},
        {"UTF-32 LE with BOM", 4, false, true}, {"UTF-32 LE", 4, false, false},
        {"UTF-32 BE with BOM", 4, true, true},  {"UTF-32 BE", 4, true, false},
    };
    for (const auto& e : encodings) {
        host().reset();
        ASSERT_EQ(load(encoded(document, e.unitSize, e.bigEndian, e.byteOrderMark)), OK) << e.name;
        EXPECT_STREQ(collection->getData()->version, "\xC3\xA9t\xC3\xA9") << e.name;
        const std::vector<PresetContents> presets = presetsOf(*collection);
        ASSERT_EQ(presets.size(), 1u) << e.name;
        EXPECT_STREQ(presets[0].data.name, "caf\xC3\xA9 \xE2\x98\xBA \xF0\x9F\x98\x80") << e.name;
        EXPECT_STREQ(presets[0].data.id, "\xE4\xB8\xAD") << e.name;
        EXPECT_EQ(presets[0].container, Items{binaryItem("MediaFormat", {1})}) << e.name;
        EXPECT_EQ(presets[0].audio, Items{textItem("AdditionalCodecParam", "\xC3\xBC=1")}) << e.name;
    }
}

// Without the skip the mark would stand as text in front of the collection element. The version
// shows that the rest is read as UTF-8.
TEST_F(LoaderTest, Utf8ByteOrderMarkIsSkipped) {
    ASSERT_EQ(load("\xEF\xBB\xBF<PresetCollection version='\xC3\xA9'/>"), OK);
    EXPECT_STREQ(collection->getData()->version, "\xC3\xA9");
}

// Eight threads load one file at the same time and share the host's services. The totals are
// checked after the threads have ended, as the order in which their calls were recorded is not
// fixed.
TEST_F(LoaderTest, ConcurrentLoadsOfOneFileKeepEveryCountBalanced) {
    // An unknown codec makes every load write a record too.
    const DocumentFile file(testName(),
                            "<PresetCollection version='1'><P name='a'><Container><MediaFormat>mp4</MediaFormat>"
                            "</Container><Stream type='audio'><Codec>aac</Codec><Bitrate>1</Bitrate></Stream>"
                            "<Stream type='video'><Codec>xvid</Codec><DAR>4:3</DAR></Stream></P><P name='b'/>"
                            "</PresetCollection>");
    constexpr std::size_t kThreads = 8;
    // Both vectors get their full size before the threads start, so each thread writes its own
    // element and nothing is moved meanwhile. They start with failure values, so a load that
    // stored nothing is noticed.
    std::vector<IPresetCollection*> loaded(kThreads, nullptr);
    std::vector<Result> results(kThreads, FAILED);
    {
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < kThreads; ++i) {
            // The index is captured by value because the loop changes it while the threads run.
            // The vectors and the file are captured by reference, which is sound because the
            // threads are joined while these still exist.
            threads.emplace_back([&, i] { results[i] = loadPresetCollection(file.path(), &loaded[i]); });
        }
        // Joining makes the results visible to this thread, and it has to come before the vector
        // is destroyed, since destroying a thread that is still joinable ends the program.
        for (std::thread& thread : threads) thread.join();
    }
    for (std::size_t i = 0; i < kThreads; ++i) {
        ASSERT_EQ(results[i], OK) << i;
        ASSERT_NE(loaded[i], nullptr) << i;
        EXPECT_EQ(loaded[i]->getCount(), 2) << i;
        // The unknown codec xvid is stored as 0 and logged, which accounts for the one record per
        // load counted below.
        EXPECT_EQ(presetsOf(*loaded[i])[0].video, (Items{binaryItem("Codec", {0}), rationalItem("DAR", 4, 3)})) << i;
    }
    // Eight loads of two presets with three dictionaries each, 48 in total; loads of the same file
    // share none.
    EXPECT_EQ(host().liveDictionaries(), kThreads * 6);
    EXPECT_EQ(host().records().size(), std::size_t{kThreads});
    // The raw pointers carry one reference each, so a single release must bring every count to 0.
    for (IPresetCollection* each : loaded) EXPECT_EQ(each->release(), 0);
    EXPECT_EQ(host().liveDictionaries(), 0);

    const std::vector<std::string> calls = host().calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "createDictionary"), kThreads * 6);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "createLogger"), kThreads);
    // What the loads created in total. The five items per load are MediaFormat, the audio Codec
    // and Bitrate, and the video Codec and DAR; preset b adds none.
    const struct {
        TestHost::ObjectKind kind;
        int created;
    } kinds[] = {{TestHost::ObjectKind::Logger, kThreads},
                 {TestHost::ObjectKind::Dictionary, kThreads * 6},
                 {TestHost::ObjectKind::Item, kThreads * 5}};
    for (const auto& k : kinds) {
        const TestHost::ReferenceCalls references = host().referenceCalls(k.kind);
        // An object starts with one reference that no addRef accounts for, so the releases must
        // exceed the addRefs by the number of objects created. A surplus would mean a release too
        // many, a shortfall a leak.
        EXPECT_EQ(references.releases, references.addRefs + k.created) << static_cast<int>(k.kind);
    }
}

}  // namespace
