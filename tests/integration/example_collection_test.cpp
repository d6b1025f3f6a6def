// The shipped example collection, loaded through the built library and the
// stand-in Kestrin, read back the way a host reads it.
#include <string>
#include <vector>

#include "preset_readback.h"
#include "item_value.h"
#include "loaded_library.h"

namespace {

using Items = std::vector<ItemValue>;

// The signature and calling convention must match the export exactly: find casts a bare address to
// this type, and neither compiler nor loader checks it.
typedef void(KESTRIN_CDECL* SetLogSinkFn)(KestrinLogSink, void*);

// The context is the fixture's records vector, handed over in SetUp. Only the message text is
// kept, as a std::string of its own, so it stays valid after the call returns.
void KESTRIN_CDECL collectRecord(void* context, int32_t, const char*, const char* text, const char*, int32_t) {
    static_cast<std::vector<std::string>*>(context)->push_back(text);
}

class ExampleCollection : public HostIntegration {
protected:
    void SetUp() override {
        HostIntegration::SetUp();
        ASSERT_TRUE(kestrin.loaded()) << "cannot load " << standinKestrinPath();
        itemCount = kestrin.find<ItemCountFn>("kestrinDictionaryItemCount");
        itemAt = kestrin.find<ItemAtFn>("kestrinDictionaryItemAt");
        liveObjectCount = kestrin.find<LiveObjectCountFn>("kestrinLiveObjectCount");
        setLogSink = kestrin.find<SetLogSinkFn>("kestrinSetLogSink");
        // Everything below and in the tests calls these pointers unchecked, so one missing export
        // ends the test here.
        ASSERT_TRUE(itemCount && itemAt && liveObjectCount && setLogSink);
        setLogSink(collectRecord, &records);
        // Taken before the test loads anything, so TearDown compares against this baseline and not
        // against zero.
        liveAtStart = liveObjectCount();
    }
    // GoogleTest runs this even when SetUp failed, so either pointer may still be null. The sink
    // is removed first because it points at records, which is destroyed with the fixture.
    void TearDown() override {
        if (setLogSink) setLogSink(nullptr, nullptr);
        if (liveObjectCount) {
            EXPECT_EQ(liveObjectCount(), liveAtStart) << "host objects leaked";
        }
    }

    // Reads the items in index order. Tests compare the resulting vectors whole, so the order of
    // items counts as well as their values.
    Items itemsOf(Kestrin::IDictionary* dictionary) {
        Items items;
        const int32_t count = itemCount(dictionary);
        for (int32_t index = 0; index < count; ++index) {
            KestrinItemView view{};
            // EXPECT rather than ASSERT, because a fatal assertion returns without a value and
            // cannot be used in a function that returns one.
            EXPECT_EQ(itemAt(dictionary, static_cast<uint32_t>(index), &view), 0);
            const auto* bytes = static_cast<const unsigned char*>(view.bytes);
            items.push_back({view.key, static_cast<Kestrin::ItemType>(view.type), Bytes(bytes, bytes + view.length)});
        }
        return items;
    }

    using Preset = TestSupport::PresetReadBack<Items>;

    // Reads back all presets on every call and picks one. An index out of range is recorded as a
    // failure and yields an empty Preset, so the caller goes on without reading past the end.
    Preset presetAt(Varnix::IPresetCollection& collection, uint32_t index) {
        const auto read = [this](Kestrin::IDictionary* dictionary) { return itemsOf(dictionary); };
        const std::vector<Preset> presets = TestSupport::readBackPresets(collection, read);
        EXPECT_LT(index, presets.size());
        return index < presets.size() ? presets[index] : Preset{};
    }

    // Built after the base class has loaded the library under test and closed before that library
    // is. It must be the instance the library uses, or the sink and the object count would watch
    // the wrong one.
    SharedLibrary kestrin{standinKestrinPath()};
    ItemCountFn itemCount = nullptr;
    ItemAtFn itemAt = nullptr;
    LiveObjectCountFn liveObjectCount = nullptr;
    SetLogSinkFn setLogSink = nullptr;
    std::vector<std::string> records;
    int32_t liveAtStart = 0;
};

TEST_F(ExampleCollection, LoadsWithEveryPresetAndItsParameters) {
    Varnix::IPresetCollection* collection = nullptr;
    ASSERT_EQ(loadPresetCollection(VARNIX_EXAMPLES_DIR "/presets.xml", &collection), Varnix::OK);
    ASSERT_NE(collection, nullptr);
    // The streamed message is evaluated only when the expectation fails, that is when records has
    // an entry, so front is never called on an empty vector.
    EXPECT_TRUE(records.empty()) << "every name in the example is known: " << records.front();

    const Varnix::PresetCollectionData& header = *collection->getData();
    EXPECT_STREQ(header.version, "1.2");
    EXPECT_STREQ(header.categories, "Phones|Web|Audio|Archive");
    EXPECT_EQ(header.defaultPreset, 0);
    EXPECT_STREQ(header.defaultCategory, "Phones");
    // Fatal, because the indexes used below, up to 14 for the last preset, rely on this count.
    ASSERT_EQ(collection->getCount(), 15);

    const Preset phone = presetAt(*collection, 0);
    EXPECT_STREQ(phone.data.category, "Phones");
    EXPECT_STREQ(phone.data.name, "Phone 1080p");
    EXPECT_STREQ(phone.data.desc, "H.264 video and AAC audio in MP4, for current phones");
    EXPECT_STREQ(phone.data.extension, "mp4");
    EXPECT_STREQ(phone.data.id, "phone-1080p");
    EXPECT_EQ(phone.data.rank, 10);
    EXPECT_EQ(phone.data.streamFlags, Varnix::STREAM_AUDIO | Varnix::STREAM_VIDEO);
    EXPECT_EQ(phone.container, Items{binaryItem("MediaFormat", {1})});
    // Width and Height carry two values in one item, while FrameRate and DAR are stored as a
    // numerator and denominator pair. The text of AdditionalCodecParam is kept as one string,
    // spaces and equals signs included.
    EXPECT_EQ(phone.video,
              (Items{binaryItem("Codec", {2}), textItem("AdditionalCodecParam", "profile=high level=4.1"),
                     binaryItem("Width", {1920, 1280}), binaryItem("Height", {1080, 720}),
                     binaryItem("Bitrate", {8000000}), binaryItem("FrameFmt", {0}),
                     rationalItem("FrameRate", 30000, 1001), rationalItem("DAR", 16, 9)}));
    EXPECT_EQ(phone.audio, (Items{binaryItem("Codec", {0x10003}), binaryItem("SampleRate", {48000, 44100}),
                                  binaryItem("ChannelLayout", {3}), binaryItem("Bitrate", {160000})}));

    const Preset gif = presetAt(*collection, 5);
    EXPECT_STREQ(gif.data.name, "Animated GIF");
    EXPECT_EQ(gif.data.streamFlags, Varnix::STREAM_VIDEO);
    EXPECT_EQ(gif.container, Items{binaryItem("MediaFormat", {15})});
    // A preset without an audio stream reads back as an empty list, matching the missing audio bit
    // in streamFlags.
    EXPECT_TRUE(gif.audio.empty());

    const Preset wav = presetAt(*collection, 10);
    // The ampersand has to reach the host as the plain character, not as an XML escape.
    EXPECT_STREQ(wav.data.desc, "Uncompressed PCM & WAV");
    EXPECT_EQ(wav.data.streamFlags, Varnix::STREAM_AUDIO);
    EXPECT_TRUE(wav.video.empty());

    const Preset mjpeg = presetAt(*collection, 14);
    EXPECT_STREQ(mjpeg.data.id, "archive-mjpeg");
    EXPECT_EQ(mjpeg.data.rank, 75);
    EXPECT_EQ(mjpeg.container, Items{binaryItem("MediaFormat", {2})});
    // Only the first item of each stream is compared here, which also pins Codec to the first
    // place.
    EXPECT_EQ(mjpeg.video.front(), binaryItem("Codec", {13}));
    EXPECT_EQ(mjpeg.audio.front(), binaryItem("Codec", {0x10009}));

    EXPECT_EQ(collection->release(), 0);
}

// The two audio streams are merged key by key. The first gives aac and Bitrate 1, the second mp3
// and QScale 2: Codec becomes 0x10001 but keeps its first place, Bitrate stays although the second
// stream lacks it, and QScale is added at the end.
TEST_F(ExampleCollection, ARepeatedStreamReplacesTheItemsOfItsKeys) {
    const std::string path = writeFile("example_collection_two_audio_streams.xml",
                                       "<PresetCollection><P><Stream type='audio'><Codec>aac</Codec>"
                                       "<Bitrate>1</Bitrate></Stream><Stream type='audio'><Codec>mp3</Codec>"
                                       "<QScale>2</QScale></Stream></P></PresetCollection>");
    Varnix::IPresetCollection* collection = nullptr;
    ASSERT_EQ(loadPresetCollection(path.c_str(), &collection), Varnix::OK);
    // Removed before the next fatal assertion could return early; the collection is read
    // afterwards without its file.
    std::remove(path.c_str());
    ASSERT_EQ(collection->getCount(), 1);
    EXPECT_EQ(presetAt(*collection, 0).audio,
              (Items{binaryItem("Codec", {0x10001}), binaryItem("Bitrate", {1}), binaryItem("QScale", {2})}));
    EXPECT_EQ(collection->release(), 0);
}

// The text abc is no number, so the load fails as a whole: the collection pointer stays null and
// there is nothing to release. Codec was given before the bad value, and TearDown checks that no
// host object stays behind.
TEST_F(ExampleCollection, ConversionFailureFailsTheLoadWithOneRecord) {
    const std::string path = writeFile("example_collection_bad_bitrate.xml",
                                       "<PresetCollection><P><Stream type='audio'><Codec>aac</Codec>"
                                       "<Bitrate>abc</Bitrate></Stream></P></PresetCollection>");
    Varnix::IPresetCollection* collection = nullptr;
    EXPECT_EQ(loadPresetCollection(path.c_str(), &collection), Varnix::FAILED);
    EXPECT_EQ(collection, nullptr);
    // Comparing the whole vector makes a second record a failure as well. The message must hold
    // the path just as it was passed in.
    EXPECT_EQ(records, std::vector<std::string>{"Failed to load preset collection [" + path +
                                                "]: invalid stoi argument"});
    std::remove(path.c_str());
}

}  // namespace
