/*
 * Generates preset collections that look varied yet come out the same on each run. A Writer
 * appends one preset at a time to a string it does not own, taking its choices from a Sequence
 * that starts from a fixed state. Every draw advances that state, so the order and number of draws
 * are part of the output: one draw more or less changes what follows it. generateCollection keeps
 * the whole text in one string, while writeCollectionFile reuses a small one per preset, and both
 * give the same document. The remaining functions translate between shapes and their names.
 */
#include "collection_generator.h"

#include <algorithm>
#include <cstdint>
#include <fstream>

namespace VarnixBench {
namespace {

// A fixed xorshift sequence: the documents must not change from run to run.
class Sequence {
public:
    uint32_t next() noexcept {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // Spends exactly one draw whatever the length of the array, so swapping one table for another
    // leaves the later draws unchanged.
    template <std::size_t N>
    const char* pick(const char* const (&choices)[N]) noexcept {
        return choices[next() % N];
    }
    // Also spends one draw, whether the answer is true or false; n must not be 0.
    bool oneIn(uint32_t n) noexcept { return next() % n == 0; }

private:
    // Must not be zero: the shifts and xors turn zero into zero, and every draw would then be 0.
    uint32_t state = 2463534242u;
};

// Mostly names the tables know, in the spellings presets use; a few they do not
// (x264, hevc, opus, mkv), which make the loader write a warning record.
constexpr const char* kVideoCodecs[] = {"h264", "H264", "mpeg4", "vp8", "mpeg2video", "theora", "wmv2",
                                        "h263", "dvvideo", "mjpeg", "h264", "mpeg4", "vp8", "h264",
                                        "h264", "mpeg4", "h264", "vp8", "x264", "hevc"};
// Repeated entries weight the choice: aac fills 5 of the 20 places, so about a quarter of the
// draws give it. Removing a repeat shifts the whole distribution.
constexpr const char* kAudioCodecs[] = {"aac", "libmp3lame", "mp3", "ac3", "libvorbis", "flac", "pcm_s16le",
                                        "wmav2", "amr_nb", "alac", "mp2", "aac", "aac", "mp3",
                                        "aac", "mp3", "vorbis", "ac3", "aac", "opus"};
// Commas inside an entry belong to one format name; mov,mp4,m4a,3gp is written as a single text.
constexpr const char* kFormats[] = {"mp4", "mov,mp4,m4a,3gp", "matroska,webm", "avi", "flv", "webm",
                                    "mp3", "ogg", "mpegts", "asf", "wav", "3gp", "MP4", "m4a",
                                    "flac", "dv", "mp4", "mp4", "avi", "mkv"};
constexpr const char* kCategories[] = {"Phones", "Web", "Audio", "Archive", "Tablets", "Consoles", "TV"};
constexpr const char* kExtensions[] = {"mp4", "mkv", "webm", "avi", "mp3", "m4a", "flv", "ogg", "wav", "3gp"};
constexpr const char* kSampleRates[] = {"44100", "48000", "48000|44100", "96000|48000|44100", "22050", "8000"};
// Widths and heights are drawn separately, so a preset can pair 3840 with 480. The entries at the
// same place in both tables are not tied together.
constexpr const char* kWidths[] = {"1920", "1280", "1920|1280", "854", "720", "640|480|320", "3840"};
constexpr const char* kHeights[] = {"1080", "720", "1080|720", "480", "576", "480|360|240", "2160"};
constexpr const char* kFrameRates[] = {"30000:1001", "25:1", "24000:1001", "30", "60:1", "15:1", "25"};
constexpr const char* kAspectRatios[] = {"16:9", "4:3", "11:9", "21:9"};
constexpr const char* kCodecParams[] = {"profile=high level=4.1", "preset=slow crf=20", "deadline=good cpu-used=2",
                                        "compression_level=8", "b_strategy=1 bf=2"};

// Names no table entry matches, in any spelling: each makes the loader write a warning record.
constexpr const char* kUnmatchedVideoCodecs[] = {"x264", "hevc", "HEVC", "prores", "av1", "xvid"};
constexpr const char* kUnmatchedAudioCodecs[] = {"opus", "Opus", "speex", "dts", "truehd", "g722"};
constexpr const char* kUnmatchedFormats[] = {"mkv", "MKV", "mxf", "nut", "ivf", "caf"};
// Names every one of which matches an entry, for the shapes whose names all match.
constexpr const char* kMatchedVideoCodecs[] = {"h264", "H264", "mpeg4", "vp8", "mpeg2video", "theora", "wmv2"};
constexpr const char* kMatchedAudioCodecs[] = {"aac", "libmp3lame", "mp3", "ac3", "libvorbis", "flac", "pcm_s16le"};
constexpr const char* kMatchedFormats[] = {"mp4", "mov,mp4,m4a,3gp", "matroska,webm", "avi", "flv", "webm", "MP4"};
// The words go into the XML as they are, so the ampersand must be written as an entity: 5 bytes in
// the file, 1 after parsing.
constexpr const char* kWords[] = {"profile", "for", "phones", "and", "tablets", "with", "a", "steady",
                                  "bit", "rate", "high", "quality", "&amp;", "small", "files"};

// Holds a reference to the caller's string, which must outlive it and may be cleared between
// presets. Use one Writer for a whole collection, since a new one starts its Sequence again and
// would repeat the same choices.
class Writer {
public:
    Writer(std::string& text, CollectionShape collectionShape) : out(text), shape(collectionShape) {}

    void preset(std::size_t index) {
        if (shape == CollectionShape::Mixed) {
            mixedPreset(index);
        } else {
            completePreset(index);
        }
    }

private:
    // The shape of the first benchmarks; its bytes stay as they were.
    void mixedPreset(std::size_t index) {
        const char* category = sequence.pick(kCategories);
        // A comment before every tenth preset, beginning with index 0; preset 20 is preceded by
        // group 2. It reuses the category already drawn and spends no draw.
        if (index % 10 == 0) out += "  <!-- " + std::string(category) + ", group " + std::to_string(index / 10) + " -->\n";
        out += "  <Preset category=\"";
        out += category;
        out += "\" name=\"";
        out += category;
        out += " profile " + std::to_string(index);
        out += "\" desc=\"Synthetic profile &amp; test case number " + std::to_string(index);
        out += " for the loader benchmarks\" extension=\"";
        out += sequence.pick(kExtensions);
        out += "\" id=\"bench-" + std::to_string(index) + "\" rank=\"" + std::to_string(sequence.next() % 1000) + "\">\n";
        out += "    <Container><MediaFormat>";
        out += sequence.pick(kFormats);
        out += "</MediaFormat></Container>\n";
        // True for about one preset in four. The draws of videoStream are then not made, so this
        // choice also affects the later presets.
        const bool audioOnly = sequence.oneIn(4);
        if (!audioOnly) videoStream();
        audioStream();
        out += "  </Preset>\n";
    }

    // Every attribute; for all shapes but sparse a container and both streams with
    // every parameter.
    void completePreset(std::size_t index) {
        const char* category = sequence.pick(kCategories);
        const std::string number = std::to_string(index);
        out += "  <Preset category=\"";
        out += category;
        out += "\" name=\"";
        // Only the long shape changes the text or spends draws here. Full and unmatched therefore
        // make the same draws in the same order, and their presets differ only in format and codec
        // names.
        out += text(category + std::string(" profile ") + number);
        out += "\" desc=\"";
        out += text("Synthetic profile &amp; test case number " + number + " for the loader benchmarks");
        out += "\" extension=\"";
        out += sequence.pick(kExtensions);
        out += "\" id=\"";
        out += "bench-" + number;
        out += "\" rank=\"" + std::to_string(sequence.next() % 1000) + "\"";
        // Leaves after three draws, for category, extension and rank, so from the second preset on
        // the values differ from those of the full shape.
        if (shape == CollectionShape::Sparse) {
            out += "/>\n";
            return;
        }
        out += ">\n";
        const bool unmatched = shape == CollectionShape::Unmatched;
        out += "    <Container><MediaFormat>";
        out += unmatched ? sequence.pick(kUnmatchedFormats) : sequence.pick(kMatchedFormats);
        out += "</MediaFormat></Container>\n";
        out += "    <Stream type=\"video\">\n";
        element("Codec", unmatched ? sequence.pick(kUnmatchedVideoCodecs) : sequence.pick(kMatchedVideoCodecs));
        // Only the video options are lengthened; the audio stream below writes its options as
        // drawn.
        element("AdditionalCodecParam", text(sequence.pick(kCodecParams)));
        element("Width", sequence.pick(kWidths));
        element("Height", sequence.pick(kHeights));
        // Gives 500000 to 8499999.
        element("Bitrate", std::to_string(500000 + sequence.next() % 8000000));
        element("FrameFmt", "0");
        element("FrameRate", sequence.pick(kFrameRates));
        element("DAR", sequence.pick(kAspectRatios));
        element("QScale", std::to_string(sequence.next() % 31));
        out += "    </Stream>\n";
        out += "    <Stream type=\"audio\">\n";
        element("Codec", unmatched ? sequence.pick(kUnmatchedAudioCodecs) : sequence.pick(kMatchedAudioCodecs));
        element("SampleRate", sequence.pick(kSampleRates));
        element("ChannelLayout", sequence.oneIn(4) ? "63" : "3");
        // Steps of 32000 from 64000 to 352000.
        element("Bitrate", std::to_string(64000 + 32000 * (sequence.next() % 10)));
        element("AdditionalCodecParam", sequence.pick(kCodecParams));
        element("QScale", std::to_string(sequence.next() % 10));
        out += "    </Stream>\n";
        out += "  </Preset>\n";
    }

    // `start` as it is, or for the long shape lengthened with words to 990 to 1,030
    // bytes of text as the loader sees it (an entity counts as its one byte).
    std::string text(const std::string& start) {
        if (shape != CollectionShape::Long) return start;
        // The remainder is 0 to 40, which gives the range 990 to 1030.
        const std::size_t target = 990 + sequence.next() % 41;
        std::string lengthened = start;
        std::size_t length = decodedLength(start);
        while (length < target) {
            const char* word = sequence.pick(kWords);
            const std::size_t wordLength = decodedLength(word);
            // Fills the rest with dots instead of cutting the word, which could split an entity.
            // At length 1020 with target 1025, tablets would need 8 more bytes, so 5 dots are
            // added and the text ends exactly on the target. A word that fits exactly is still
            // taken.
            if (length + 1 + wordLength > target) {
                lengthened.append(target - length, '.');
                break;
            }
            lengthened += ' ';
            lengthened += word;
            length += 1 + wordLength;
        }
        return lengthened;
    }

    static std::size_t decodedLength(const std::string& escaped) {
        std::size_t length = 0;
        for (std::size_t i = 0; i < escaped.size(); ++i, ++length) {
            // Jumps to the closing semicolon, so that the whole entity counts once: "a &amp; b"
            // has length 5. Each ampersand must have a semicolon after it, as the texts built here
            // do.
            if (escaped[i] == '&') i = escaped.find(';', i);
        }
        return length;
    }

    // Writes the text unescaped, so callers must pass text that is already valid XML.
    void element(const char* name, const std::string& text) {
        out += "      <";
        out += name;
        out += '>';
        out += text;
        out += "</";
        out += name;
        out += ">\n";
    }

    void videoStream() {
        out += "    <Stream type=\"video\">\n";
        element("Codec", sequence.pick(kVideoCodecs));
        // The test spends a draw even when the element is left out; the value spends a second one
        // only when it is written.
        if (sequence.oneIn(3)) element("AdditionalCodecParam", sequence.pick(kCodecParams));
        element("Width", sequence.pick(kWidths));
        element("Height", sequence.pick(kHeights));
        element("Bitrate", std::to_string(500000 + sequence.next() % 8000000));
        if (sequence.oneIn(2)) element("FrameFmt", "0");
        element("FrameRate", sequence.pick(kFrameRates));
        element("DAR", sequence.pick(kAspectRatios));
        if (sequence.oneIn(5)) element("QScale", std::to_string(sequence.next() % 31));
        out += "    </Stream>\n";
    }

    void audioStream() {
        out += "    <Stream type=\"audio\">\n";
        element("Codec", sequence.pick(kAudioCodecs));
        element("SampleRate", sequence.pick(kSampleRates));
        element("ChannelLayout", sequence.oneIn(4) ? "63" : "3");
        element("Bitrate", std::to_string(64000 + 32000 * (sequence.next() % 10)));
        if (sequence.oneIn(6)) element("QScale", std::to_string(sequence.next() % 10));
        out += "    </Stream>\n";
    }

    // Not owned; see the constructor's callers for the string behind it.
    std::string& out;
    CollectionShape shape;
    Sequence sequence;
};

}  // namespace

const char* shapeName(CollectionShape shape) noexcept {
    switch (shape) {
        case CollectionShape::Mixed:
            return "mixed";
        case CollectionShape::Full:
            return "full";
        case CollectionShape::Sparse:
            return "sparse";
        case CollectionShape::Unmatched:
            return "unmatched";
        case CollectionShape::Long:
            return "long";
    }
    return "mixed";
}

std::optional<CollectionShape> shapeNamed(const std::string& name) noexcept {
    // Compares with shapeName, so both directions share one set of spellings, and case matters. A
    // new shape needs an entry in kAllShapes as well as a case in shapeName, or its name is not
    // found here.
    for (CollectionShape shape : kAllShapes) {
        if (name == shapeName(shape)) return shape;
    }
    return std::nullopt;
}

std::vector<CollectionShape> parseShapes(const std::string& list) {
    std::vector<CollectionShape> shapes;
    std::size_t start = 0;
    // Runs once more after a trailing comma, where the empty name matches no shape and the list is
    // refused; an empty list fails the same way. Repeated names are kept as given.
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::optional<CollectionShape> shape = shapeNamed(list.substr(start, comma - start));
        if (!shape) return {};
        shapes.push_back(*shape);
        start = comma + 1;
    }
    return shapes;
}

namespace {

// The categories attribute repeats the names in kCategories, so a change to one list needs the
// same change in the other.
constexpr const char* kCollectionStart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!-- Generated for the loader benchmarks. -->\n"
    "<PresetCollection version=\"1.2\" categories=\"Phones|Web|Audio|Archive|Tablets|Consoles|TV\" "
    "defaultPreset=\"0x0\" defaultCategory=\"Phones\">\n";
constexpr const char* kCollectionEnd = "</PresetCollection>\n";

}  // namespace

std::string generateCollection(std::size_t presetCount, CollectionShape shape) {
    std::string out = kCollectionStart;
    // Writes behind the opening text already in `out`, because the Writer only appends.
    Writer writer(out, shape);
    for (std::size_t i = 0; i < presetCount; ++i) writer.preset(i);
    out += kCollectionEnd;
    return out;
}

// Preset by preset: the text of a large collection does not fit a 32-bit process
// beside the load that reads it.
bool writeCollectionFile(const std::string& path, std::size_t presetCount, CollectionShape shape) {
    // Binary mode keeps line ends as written, so the file has the same bytes on Windows too.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << kCollectionStart;
    std::string presetText;
    Writer writer(presetText, shape);
    // Testing the stream stops the generation at the first failed write instead of building
    // presets that cannot be stored.
    for (std::size_t i = 0; i < presetCount && file; ++i) {
        // Empties the string the Writer refers to but leaves its Sequence alone, so the presets
        // continue as they do in generateCollection.
        presetText.clear();
        writer.preset(i);
        file << presetText;
    }
    file << kCollectionEnd;
    // Buffered bytes may fail only when they are pushed out, so the stream is flushed before its
    // state becomes the result.
    return static_cast<bool>(file.flush());
}

}  // namespace VarnixBench
