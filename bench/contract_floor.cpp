/*
 * Loads a preset collection with as little work as the host interfaces allow, to give the real
 * loader a lower bound. The entry point picks one of two integer readers and runs the same walk
 * with it: parse the file, fill the header record, then make one preset per node with its record,
 * container item and stream items. Values reach the host through dictionaries, and names without a
 * table entry are reported through its logger. A number that cannot be read in a stream throws,
 * and the load then releases the half-built collection and returns null. On success the caller
 * owns one reference.
 */
#include "contract_floor.h"

#include <atomic>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "varnix/kestrin/log_msg.h"
#include "varnix/kestrin/services.h"
#include "varnix/names.h"
#include "varnix/records.h"

namespace VarnixBench {
namespace {

using Kestrin::IDictionary;
using Kestrin::ItemType;
using Varnix::PresetCollectionData;
using Varnix::PresetData;

// The limits are held in 64 bits so that values outside the 32-bit range can be compared with them
// before narrowing.
constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

// ---- Objects: an atomic count, the record, the three dictionaries. ----

void releaseIfAny(IDictionary* dictionary) noexcept {
    if (dictionary) dictionary->release();
}

Varnix::Result handOut(IDictionary* dictionary, IDictionary** out) noexcept {
    // Only a null out pointer is an error. The caller gets its own reference and must release it;
    // a dictionary that was never created is handed out as null with OK.
    if (!out) return Varnix::INVALID_ARGUMENT;
    if (dictionary) dictionary->addRef();
    *out = dictionary;
    return Varnix::OK;
}

// The count starts at 1, the reference of whoever creates the preset. The destructor is private,
// so outside code can end the object only through release.
class FloorPreset final : public Varnix::IPreset {
public:
    FloorPreset() noexcept {
        // The results are not checked here; the pointers start as null, and the item writer skips
        // a null dictionary.
        createDictionary(&audio);
        createDictionary(&video);
        createDictionary(&container);
    }
    FloorPreset(const FloorPreset&) = delete;
    FloorPreset& operator=(const FloorPreset&) = delete;

    // Relaxed order is enough, because a caller that adds a reference already holds one and the
    // object cannot vanish meanwhile.
    int32_t addRef() noexcept override { return count.fetch_add(1, std::memory_order_relaxed) + 1; }
    int32_t release() noexcept override {
        // The count before the subtraction is returned, hence the minus 1. Acquire and release
        // order makes the writes of other threads visible to the one that deletes the object.
        const int32_t left = count.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0) delete this;
        return left;
    }
    PresetData* getData() noexcept override { return &data; }
    void setData(const PresetData* source) noexcept override {
        if (source) std::memcpy(&data, source, sizeof data);
    }
    Varnix::Result getContainerParams(IDictionary** out) noexcept override { return handOut(container, out); }
    Varnix::Result getAudioParams(IDictionary** out) noexcept override { return handOut(audio, out); }
    Varnix::Result getVideoParams(IDictionary** out) noexcept override { return handOut(video, out); }

    IDictionary* audio = nullptr;
    IDictionary* video = nullptr;
    IDictionary* container = nullptr;
    PresetData data;

private:
    ~FloorPreset() {
        releaseIfAny(video);
        releaseIfAny(audio);
        releaseIfAny(container);
    }
    std::atomic<int32_t> count{1};
};

class FloorCollection final : public Varnix::IPresetCollection {
public:
    FloorCollection() noexcept = default;
    FloorCollection(const FloorCollection&) = delete;
    FloorCollection& operator=(const FloorCollection&) = delete;

    int32_t addRef() noexcept override { return count.fetch_add(1, std::memory_order_relaxed) + 1; }
    int32_t release() noexcept override {
        const int32_t left = count.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0) delete this;
        return left;
    }
    PresetCollectionData* getData() noexcept override { return &data; }
    void setData(const PresetCollectionData* source) noexcept override {
        if (source) std::memcpy(&data, source, sizeof data);
    }
    int32_t getCount() noexcept override { return static_cast<int32_t>(presets.size()); }
    Varnix::Result getPreset(uint32_t index, Varnix::IPreset** out) noexcept override {
        if (!out) return Varnix::INVALID_ARGUMENT;
        // The index is unsigned, so a caller's -1 arrives as a huge value and is refused by the
        // same test.
        if (index >= presets.size()) return Varnix::OUT_OF_RANGE;
        // The caller gets a reference of its own, so the preset stays valid even after the
        // collection is gone.
        presets[index]->addRef();
        *out = presets[index];
        return Varnix::OK;
    }

    std::vector<FloorPreset*> presets;  // one reference each, taken over from their creation
    PresetCollectionData data;

private:
    ~FloorCollection() {
        // This gives up the collection's reference only; a preset that someone else still holds
        // lives on.
        for (FloorPreset* preset : presets) preset->release();
    }
    std::atomic<int32_t> count{1};
};

// ---- Integers: white space, a sign, decimal digits, the 32-bit range. ----

bool isCSpace(char c) noexcept {
    // Tab to carriage return are the five codes 9 to 13. The cast wraps anything below tab to a
    // large value, so 8 becomes 255 and fails, and one comparison covers both ends.
    return c == ' ' || static_cast<unsigned char>(c - '\t') < 5;
}

// Reads the digits by hand and needs no length, since the terminating zero ends each of its loops.
struct DigitLoop {
    // The end of the digits, or null without a digit or outside the 32-bit range;
    // `clamped` is the value clamped to the range (0 without a digit).
    static const char* read(const char* at, int32_t& clamped) noexcept {
        while (isCSpace(*at)) ++at;
        const bool negative = *at == '-';
        if (*at == '-' || *at == '+') ++at;
        const char* const digits = at;
        uint64_t magnitude = 0;
        // The unsigned subtraction turns characters below '0' into huge values, so one test ends
        // the loop on any non-digit, the terminator included.
        for (unsigned digit; (digit = static_cast<unsigned char>(*at) - unsigned{'0'}) < 10; ++at) {
            // Once the magnitude passes 2^31 it stops growing but the digits are still consumed.
            // It therefore cannot overflow, however long the number, and it stays above both
            // limits.
            if (magnitude <= uint64_t{1} << 31) magnitude = magnitude * 10 + digit;
        }
        // The negative side reaches one further: -2147483648 is accepted, while 2147483648 is over
        // the limit and clamps to 2147483647 with a null return.
        const uint64_t limit = negative ? uint64_t{1} << 31 : (uint64_t{1} << 31) - 1;
        const int64_t value = magnitude > limit ? (negative ? kInt32Min : kInt32Max)
                                                : (negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude));
        clamped = static_cast<int32_t>(value);
        return at == digits || magnitude > limit ? nullptr : at;
    }
};

// Gives the same results as the digit loop through std::from_chars, which accepts neither leading
// white space nor a plus sign, so both are skipped first.
struct FromChars {
    static const char* read(const char* at, int32_t& clamped) noexcept {
        while (isCSpace(*at)) ++at;
        const bool negative = *at == '-';
        if (*at == '+') {
            ++at;
            if (*at == '-') {  // from_chars would take the second sign
                clamped = 0;
                return nullptr;
            }
        }
        // On failure from_chars leaves its output untouched, which is why the clamped value is set
        // separately below.
        const auto [end, error] = std::from_chars(at, at + std::strlen(at), clamped);
        if (error == std::errc()) return end;
        // An out-of-range result does not tell the direction, so the sign noted earlier picks the
        // limit.
        clamped = error == std::errc::result_out_of_range ? static_cast<int32_t>(negative ? kInt32Min : kInt32Max) : 0;
        return nullptr;
    }
};

// ---- Names: the first table entry that occurs anywhere in the lowered text. ----

constexpr char lowered(char c) noexcept {
    // Only ASCII letters change, independent of the locale; other bytes pass through as they are.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

template <std::size_t L>
bool startsWith(std::string_view text, std::size_t at, const char (&name)[L]) noexcept {
    // The array length counts the terminating zero, hence L - 1. The position must not lie past
    // the end of the text, or the unsigned subtraction would wrap.
    return text.size() - at >= L - 1 && std::memcmp(text.data() + at, name, L - 1) == 0;
}

// The codec entries, in table order: the smallest entry starting at `at`, or -1.
int32_t codecAt(std::string_view t, std::size_t at, int& entry) noexcept {
    using namespace Varnix;
    // Switching on the first character spares most comparisons. Each match stores its table
    // position in entry and returns the id through the comma operator; without a match entry is
    // left alone.
    switch (t[at]) {
        case 'h':
            if (startsWith(t, at, "h264")) return entry = 0, CODEC_H264;
            if (startsWith(t, at, "h263")) return entry = 1, CODEC_H263;
            break;
        case 'm':
            if (startsWith(t, at, "mpeg4")) return entry = 2, CODEC_MPEG4;
            if (startsWith(t, at, "mpeg2")) return entry = 3, CODEC_MPEG2;
            if (startsWith(t, at, "mp2")) return entry = 9, CODEC_MP2;
            // This must be tested before mp3, which is a prefix of it; the other way round the
            // longer name would never be found.
            if (startsWith(t, at, "mp3onlyffmpeg")) return entry = 10, CODEC_MP3_ONLY_FFMPEG;
            if (startsWith(t, at, "mp3")) return entry = 11, CODEC_MP3;
            if (startsWith(t, at, "mjpeg")) return entry = 21, CODEC_MJPEG;
            break;
        case 'w':
            if (startsWith(t, at, "wmv1")) return entry = 4, CODEC_WMV1;
            if (startsWith(t, at, "wmv2")) return entry = 5, CODEC_WMV2;
            if (startsWith(t, at, "wmav1")) return entry = 15, CODEC_WMAV1;
            if (startsWith(t, at, "wmav2")) return entry = 16, CODEC_WMAV2;
            break;
        case 't':
            if (startsWith(t, at, "theora")) return entry = 6, CODEC_THEORA;
            break;
        case 'v':
            if (startsWith(t, at, "vp8")) return entry = 7, CODEC_VP8;
            if (startsWith(t, at, "vorbis")) return entry = 14, CODEC_VORBIS;
            break;
        case 'd':
            if (startsWith(t, at, "dvvideo")) return entry = 8, CODEC_DVVIDEO;
            break;
        case 'a':
            if (startsWith(t, at, "aac")) return entry = 12, CODEC_AAC;
            if (startsWith(t, at, "ac3")) return entry = 13, CODEC_AC3;
            if (startsWith(t, at, "alac")) return entry = 18, CODEC_ALAC;
            if (startsWith(t, at, "amr")) return entry = 20, CODEC_AMR;
            break;
        case 'f':
            if (startsWith(t, at, "flac")) return entry = 17, CODEC_FLAC;
            break;
        case 'p':
            if (startsWith(t, at, "pcm")) return entry = 19, CODEC_PCM;
            break;
        default:
            break;
    }
    return -1;
}

// Works as the codec lookup does, with the positions of the format table. No name here is a prefix
// of another, so the order of the tests within a case does not change the result.
int32_t formatAt(std::string_view t, std::size_t at, int& entry) noexcept {
    using namespace Varnix;
    switch (t[at]) {
        case 'm':
            if (startsWith(t, at, "mp4")) return entry = 0, FORMAT_MP4;
            if (startsWith(t, at, "mov")) return entry = 1, FORMAT_MOV;
            if (startsWith(t, at, "matroska")) return entry = 7, FORMAT_MATROSKA;
            if (startsWith(t, at, "mp3")) return entry = 9, FORMAT_MP3;
            if (startsWith(t, at, "m4a")) return entry = 10, FORMAT_M4A;
            if (startsWith(t, at, "mpeg")) return entry = 12, FORMAT_MPEG;
            break;
        case '3':
            if (startsWith(t, at, "3gp")) return entry = 2, FORMAT_3GP;
            break;
        case 'a':
            if (startsWith(t, at, "avi")) return entry = 3, FORMAT_AVI;
            if (startsWith(t, at, "asf")) return entry = 17, FORMAT_ASF;
            if (startsWith(t, at, "aac")) return entry = 19, FORMAT_AAC;
            if (startsWith(t, at, "amr")) return entry = 20, FORMAT_AMR;
            break;
        case 'f':
            if (startsWith(t, at, "flv")) return entry = 4, FORMAT_FLV;
            if (startsWith(t, at, "flac")) return entry = 16, FORMAT_FLAC;
            break;
        case 'w':
            if (startsWith(t, at, "wmv")) return entry = 5, FORMAT_WMV;
            if (startsWith(t, at, "webm")) return entry = 6, FORMAT_WEBM;
            if (startsWith(t, at, "wtv")) return entry = 13, FORMAT_WTV;
            if (startsWith(t, at, "wav")) return entry = 18, FORMAT_WAV;
            break;
        case 'r':
            if (startsWith(t, at, "realmedia")) return entry = 8, FORMAT_REALMEDIA;
            break;
        case 'o':
            if (startsWith(t, at, "ogg")) return entry = 11, FORMAT_OGG;
            break;
        case 'g':
            if (startsWith(t, at, "gif")) return entry = 14, FORMAT_GIF;
            break;
        case 'j':
            if (startsWith(t, at, "jpeg")) return entry = 15, FORMAT_JPEG;
            break;
        case 'd':
            if (startsWith(t, at, "dv")) return entry = 21, FORMAT_DV;
            break;
        default:
            break;
    }
    return -1;
}

void warn(const char* what, std::string_view loweredName) noexcept {
    // The function is noexcept, so an exception that escaped while the message is built would end
    // the program; it is swallowed and the load goes on.
    try {
        Kestrin::ILogger* logger = nullptr;
        if (createLogger(&logger) != 0 || !logger) return;
        // The level is asked first, so a host that takes errors only does not pay for building a
        // message. The message is a temporary that is destroyed at the end of its statement,
        // before the logger is released.
        if (logger->getLevel() >= Kestrin::LOG_WARNING)
            Kestrin::CLogMsgMultibyte(logger, Kestrin::LOG_WARNING, "Varnix", __FILE__, __LINE__) << what << loweredName;
        logger->release();
    } catch (...) {
    }
}

// The id of the earliest entry found anywhere in the text, or 0 with a warning.
template <int32_t (*EntryAt)(std::string_view, std::size_t, int&)>
int32_t nameId(const char* text, const char* warning) {
    const std::size_t length = std::strlen(text);
    // Names of up to 32 bytes are lowered on the stack; only longer ones cost an allocation. The
    // length travels with the view, so no terminator is needed.
    char small[32];
    std::string large;
    char* lower = small;
    if (length > sizeof small) {
        large.resize(length);
        lower = large.data();
    }
    for (std::size_t i = 0; i < length; ++i) lower[i] = lowered(text[i]);
    const std::string_view name(lower, length);
    // 99 stands for nothing found and must stay above every table position, the highest being 21.
    int best = 99;
    int32_t id = 0;
    // Position 0 cannot be beaten, so the scan ends as soon as it is found.
    for (std::size_t at = 0; at < length && best != 0; ++at) {
        int entry = 99;
        const int32_t found = EntryAt(name, at, entry);
        // The table order decides, not the place in the text: in "aac h264" aac is found first
        // with position 12, then h264 replaces it with 0.
        if (entry < best) {
            best = entry;
            id = found;
        }
    }
    // An empty text never enters the loop, so it also warns and gives 0.
    if (best == 99) warn(warning, name);
    return id;
}

// ---- Items: addItem, getInfo, the type check, setValue, the item's release. ----

void writeItem(IDictionary* dictionary, const char* key, ItemType type, const void* bytes, uint32_t length) noexcept {
    // Writes one value through the host's full sequence of calls. A missing dictionary or a
    // refused item drops the value silently and the load continues.
    if (!dictionary) return;
    Kestrin::IDictionaryItem* item = nullptr;
    if (dictionary->addItem(key, type, &item) != 0 || !item) {
        // An item handed out together with an error code still carries a reference to give back.
        if (item) item->release();
        return;
    }
    Kestrin::ItemInfo info{};
    item->getInfo(&info);
    static const char kNoBytes = 0;
    // The value is set only if the item reports the type that was asked for. With length 0 the
    // host gets the address of a static byte in place of the caller's pointer.
    if (info.type == type) item->setValue(length ? bytes : &kNoBytes, length);
    item->release();
}

// ---- Records: strncpy's bytes with a 1023-byte limit, zeros to the end. ----

void copyField(char (&field)[Varnix::kTextFieldSize], const char* text) noexcept {
    // The search stops one byte short of the field, which leaves room for a terminator. A text of
    // 1030 bytes is cut to 1023.
    const void* terminator = std::memchr(text, '\0', Varnix::kTextFieldSize - 1);
    const std::size_t length = terminator ? static_cast<std::size_t>(static_cast<const char*>(terminator) - text)
                                          : Varnix::kTextFieldSize - 1;
    std::memcpy(field, text, length);
#ifdef _WIN32
    // Wine's msvcrt copies 16 bytes a step but fills 4: the zeros are copied.
    static char zeros[Varnix::kTextFieldSize] = {};  // not const, or the copy becomes a fill again
    std::memcpy(field + length, zeros, Varnix::kTextFieldSize - length);
#else
    // Clears everything after the text, so the whole field is written on each call: "aac" is
    // followed by 1021 zeros.
    std::memset(field + length, 0, Varnix::kTextFieldSize - length);
#endif
}

// ---- The walk. ----

struct Failed {};  // a number that cannot be read: the load fails

// The enumerators index the arrays of texts and seen flags, and the final count sizes them, so new
// parameters belong before it.
enum AudioParameter { A_CODEC, A_SAMPLE_RATE, A_CHANNEL_LAYOUT, A_BITRATE, A_CODEC_PARAM, A_QSCALE, AUDIO_COUNT };
enum VideoParameter {
    V_CODEC, V_CODEC_PARAM, V_WIDTH, V_HEIGHT, V_BITRATE, V_FRAME_FMT, V_FRAME_RATE, V_DAR, V_QSCALE, VIDEO_COUNT
};

// The first letter leaves at most two names to compare. Nodes without a name, such as text, have
// an empty one and fall to the default.
int audioParameterOf(const char* name) noexcept {
    switch (name[0]) {
        case 'C':
            if (std::strcmp(name, "Codec") == 0) return A_CODEC;
            if (std::strcmp(name, "ChannelLayout") == 0) return A_CHANNEL_LAYOUT;
            break;
        case 'S':
            if (std::strcmp(name, "SampleRate") == 0) return A_SAMPLE_RATE;
            break;
        case 'B':
            if (std::strcmp(name, "Bitrate") == 0) return A_BITRATE;
            break;
        case 'A':
            if (std::strcmp(name, "AdditionalCodecParam") == 0) return A_CODEC_PARAM;
            break;
        case 'Q':
            if (std::strcmp(name, "QScale") == 0) return A_QSCALE;
            break;
        default:
            break;
    }
    return -1;
}

// Names shared with audio, such as Bitrate, get a different index here, so the result is only good
// for the video arrays.
int videoParameterOf(const char* name) noexcept {
    switch (name[0]) {
        case 'C':
            if (std::strcmp(name, "Codec") == 0) return V_CODEC;
            break;
        case 'A':
            if (std::strcmp(name, "AdditionalCodecParam") == 0) return V_CODEC_PARAM;
            break;
        case 'W':
            if (std::strcmp(name, "Width") == 0) return V_WIDTH;
            break;
        case 'H':
            if (std::strcmp(name, "Height") == 0) return V_HEIGHT;
            break;
        case 'B':
            if (std::strcmp(name, "Bitrate") == 0) return V_BITRATE;
            break;
        case 'F':
            if (std::strcmp(name, "FrameFmt") == 0) return V_FRAME_FMT;
            if (std::strcmp(name, "FrameRate") == 0) return V_FRAME_RATE;
            break;
        case 'D':
            if (std::strcmp(name, "DAR") == 0) return V_DAR;
            break;
        case 'Q':
            if (std::strcmp(name, "QScale") == 0) return V_QSCALE;
            break;
        default:
            break;
    }
    return -1;
}

// The integer reader is a template parameter, so each variant is compiled on its own and no run
// pays for an indirect call per number.
template <class Integers>
struct Walk {
    static int32_t integer(const char* text) {
        int32_t value;
        // The strict form: a missing digit or a value out of range ends the whole load, where the
        // rank and the default preset accept the clamped value.
        if (!Integers::read(text, value)) throw Failed{};
        return value;
    }

    static void writeInteger(IDictionary* dictionary, const char* key, int32_t value) {
        writeItem(dictionary, key, ItemType::Binary, &value, sizeof value);
    }

    static void writeList(IDictionary* dictionary, const char* key, const char* text) {
        // Lists of up to 16 values stay on the stack and need no allocation.
        int32_t values[16];
        std::vector<int32_t> more;  // only past 16 values
        std::size_t count = 0;
        for (;;) {
            int32_t value;
            const char* end = Integers::read(text, value);
            if (!end) throw Failed{};
            if (count < 16) {
                values[count] = value;
            } else {
                // Runs for the 17th value only: the first 16 move to the vector, and later values
                // are just appended.
                if (more.empty()) more.assign(values, values + 16);
                more.push_back(value);
            }
            ++count;
            // Text between a number and the next bar is ignored, so "48000 Hz|44100" gives two
            // values. A bar at the end fails the load, because the read after it finds no digit.
            const char* bar = *end == '|' ? end : std::strchr(end, '|');
            if (!bar) break;
            text = bar + 1;
        }
        // An empty vector means the values never outgrew the array; the length is in bytes, so
        // three values give 12.
        writeItem(dictionary, key, ItemType::Binary, more.empty() ? values : more.data(),
                  static_cast<uint32_t>(count * sizeof(int32_t)));
    }

    static void writePair(IDictionary* dictionary, const char* key, const char* text) {
        int32_t pair[2];
        const char* end = Integers::read(text, pair[0]);
        if (!end) throw Failed{};
        const char* colon = *end == ':' ? end : std::strchr(end, ':');
        // Without a colon the first number serves for both halves: "25" gives 25 and 25, while
        // "30000:1001" gives 30000 and 1001.
        pair[1] = colon ? integer(colon + 1) : pair[0];
        writeItem(dictionary, key, ItemType::Rational, pair, sizeof pair);
    }

    static void writeText(IDictionary* dictionary, const char* key, const char* text) {
        writeItem(dictionary, key, ItemType::String, text, static_cast<uint32_t>(std::strlen(text)));
    }

    static void writeCodec(IDictionary* dictionary, const char* text) {
        // An unknown codec still gets its item, with the value 0, after the warning.
        writeInteger(dictionary, Varnix::KEY_CODEC, nameId<codecAt>(text, "Can't parse codec, str "));
    }

    // The first child of each parameter's name, its text when it has one.
    template <std::size_t Count, int (*ParameterOf)(const char*)>
    static void firstTexts(const pugi::xml_node& stream, const char* (&texts)[Count]) {
        bool seen[Count] = {};
        for (const char*& text : texts) text = nullptr;
        for (pugi::xml_node child = stream.first_child(); child; child = child.next_sibling()) {
            const int i = ParameterOf(child.name());
            if (i < 0 || seen[i]) continue;
            // Marked before the text is looked at, so an empty first element hides later ones: an
            // empty Codec followed by one with aac leaves the text null.
            seen[i] = true;
            const char* text = child.child_value();
            if (*text != '\0') texts[i] = text;
        }
    }

    static void audioStream(const pugi::xml_node& stream, IDictionary* d) {
        const char* t[AUDIO_COUNT];
        firstTexts<AUDIO_COUNT, audioParameterOf>(stream, t);
        // The items are written in this fixed order, whatever the order of the elements in the
        // document. A parameter without text gets no item at all.
        if (t[A_CODEC]) writeCodec(d, t[A_CODEC]);
        if (t[A_SAMPLE_RATE]) writeList(d, Varnix::KEY_SAMPLE_RATE, t[A_SAMPLE_RATE]);
        // The number is converted before the item is added, so a failure here leaves no item
        // behind for this key.
        if (t[A_CHANNEL_LAYOUT]) writeInteger(d, Varnix::KEY_CHANNEL_LAYOUT, integer(t[A_CHANNEL_LAYOUT]));
        if (t[A_BITRATE]) writeInteger(d, Varnix::KEY_BITRATE, integer(t[A_BITRATE]));
        if (t[A_CODEC_PARAM]) writeText(d, Varnix::KEY_ADDITIONAL_CODEC_PARAM, t[A_CODEC_PARAM]);
        if (t[A_QSCALE]) writeInteger(d, Varnix::KEY_QSCALE, integer(t[A_QSCALE]));
    }

    static void videoStream(const pugi::xml_node& stream, IDictionary* d) {
        const char* t[VIDEO_COUNT];
        firstTexts<VIDEO_COUNT, videoParameterOf>(stream, t);
        if (t[V_CODEC]) writeCodec(d, t[V_CODEC]);
        if (t[V_CODEC_PARAM]) writeText(d, Varnix::KEY_ADDITIONAL_CODEC_PARAM, t[V_CODEC_PARAM]);
        // Width, height and frame format take bar-separated lists, the two ratios below take
        // pairs, and the bitrate and quality scale take a single number.
        if (t[V_WIDTH]) writeList(d, Varnix::KEY_WIDTH, t[V_WIDTH]);
        if (t[V_HEIGHT]) writeList(d, Varnix::KEY_HEIGHT, t[V_HEIGHT]);
        if (t[V_BITRATE]) writeInteger(d, Varnix::KEY_BITRATE, integer(t[V_BITRATE]));
        if (t[V_FRAME_FMT]) writeList(d, Varnix::KEY_FRAME_FMT, t[V_FRAME_FMT]);
        if (t[V_FRAME_RATE]) writePair(d, Varnix::KEY_FRAME_RATE, t[V_FRAME_RATE]);
        if (t[V_DAR]) writePair(d, Varnix::KEY_DAR, t[V_DAR]);
        if (t[V_QSCALE]) writeInteger(d, Varnix::KEY_QSCALE, integer(t[V_QSCALE]));
    }

    static void streams(const pugi::xml_node& node, FloorPreset& preset) {
        for (pugi::xml_node stream = node.child("Stream"); stream; stream = stream.next_sibling("Stream")) {
            const char* type = stream.attribute("type").value();
            // A type that contains both words counts as audio. The flag is set even if the stream
            // has no parameters, and further streams of the same kind write into the same
            // dictionary.
            if (std::strstr(type, "audio")) {
                preset.data.streamFlags |= Varnix::STREAM_AUDIO;
                audioStream(stream, preset.audio);
            } else if (std::strstr(type, "video")) {
                preset.data.streamFlags |= Varnix::STREAM_VIDEO;
                videoStream(stream, preset.video);
            }
        }
    }

    static void attributes(const pugi::xml_node& node, PresetData& data) {
        enum { CATEGORY, NAME, DESC, EXTENSION, ID, RANK, COUNT };
        // Absent attributes keep the empty string, so their record fields are filled with zeros
        // and the rank becomes 0.
        const char* values[COUNT] = {"", "", "", "", "", ""};
        bool seen[COUNT] = {};
        for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
            const char* name = a.name();
            int i = -1;
            switch (name[0]) {
                case 'c': i = std::strcmp(name, "category") == 0 ? CATEGORY : -1; break;
                case 'n': i = std::strcmp(name, "name") == 0 ? NAME : -1; break;
                case 'd': i = std::strcmp(name, "desc") == 0 ? DESC : -1; break;
                case 'e': i = std::strcmp(name, "extension") == 0 ? EXTENSION : -1; break;
                case 'i': i = std::strcmp(name, "id") == 0 ? ID : -1; break;
                case 'r': i = std::strcmp(name, "rank") == 0 ? RANK : -1; break;
                default: break;
            }
            // The first attribute of a name wins, as it would in a lookup by name; one pass over
            // the node replaces six such lookups.
            if (i < 0 || seen[i]) continue;
            seen[i] = true;
            values[i] = a.value();
        }
        copyField(data.category, values[CATEGORY]);
        copyField(data.name, values[NAME]);
        copyField(data.desc, values[DESC]);
        copyField(data.extension, values[EXTENSION]);
        copyField(data.id, values[ID]);
        // The stream walk only adds bits, so this reset has to come before it.
        data.streamFlags = 0;
        // The return value is ignored on purpose of the rule that a rank never fails the load:
        // "0x10" stops at the x and gives 0, and 99999999999 gives 2147483647.
        Integers::read(values[RANK], data.rank);  // clamped; 0 without a digit
    }

    static void container(const pugi::xml_node& node, IDictionary* dictionary) {
        const pugi::xml_node format = node.child("Container").child("MediaFormat");
        // Without a MediaFormat element no item is written; an element with no text gets the value
        // 0 and a warning.
        if (!format) return;
        writeInteger(dictionary, Varnix::KEY_MEDIA_FORMAT, nameId<formatAt>(format.child_value(), "Can't parse format, str "));
    }

    static void preset(const pugi::xml_node& node, FloorCollection& collection) {
        auto* preset = new FloorPreset;
        // Stored before it is filled, so that a number that fails further down leaves the preset
        // with the collection, which releases it.
        collection.presets.push_back(preset);  // the collection's reference from here on
        attributes(node, preset->data);
        container(node, preset->container);
        streams(node, *preset);
    }

    static void header(const pugi::xml_document& document, PresetCollectionData& data) {
        // The full parse keeps the declaration and comments as nodes, so they are stepped over
        // here. If no root of this name exists the node ends up null and its attributes read as
        // empty.
        pugi::xml_node header = document.first_child();
        while (header && (header.type() != pugi::node_element || std::strcmp(header.name(), "PresetCollection") != 0))
            header = header.next_sibling();
        copyField(data.version, header.attribute("version").value());
        copyField(data.categories, header.attribute("categories").value());
        data.defaultPreset = defaultPreset(header.attribute("defaultPreset").value());
        copyField(data.defaultCategory, header.attribute("defaultCategory").value());
    }

    // Hexadecimal after "0x" (past spaces and a '-'), else decimal; clamped, 0 without digits.
    static int32_t defaultPreset(const char* text) {
        // This pointer only looks ahead for the prefix; the conversions below start again from the
        // beginning of the text and handle space and sign themselves.
        const char* at = text;
        while (*at == ' ' || *at == '\t' || *at == '\r' || *at == '\n') ++at;
        if (*at == '-') ++at;
        // The second character is read only after a '0', so an empty text is not read past its
        // terminator.
        const bool hex = at[0] == '0' && (at[1] == 'x' || at[1] == 'X');
        if (!hex) {
            int32_t value;
            Integers::read(text, value);
            return value;
        }
        // Base 16 accepts the sign and the prefix: "0x10" gives 16 and "-0x10" gives -16. The
        // 64-bit result is clamped before it is narrowed.
        const long long value = std::strtoll(text, nullptr, 16);
        return static_cast<int32_t>(value < kInt32Min ? kInt32Min : value > kInt32Max ? kInt32Max : value);
    }

    static Varnix::IPresetCollection* load(const char* path) {
        pugi::xml_document document;
        if (!document.load_file(path, pugi::parse_full, pugi::encoding_auto)) return nullptr;
        // Starts with one reference, which goes to the caller on success.
        auto* collection = new FloorCollection;
        try {
            header(document, collection->data);
            for (pugi::xml_node node = document.child("PresetCollection").first_child(); node; node = node.next_sibling()) {
                // Every child but a comment becomes a preset, whatever its name. A document
                // without the root element gives an empty collection, not a failure.
                if (node.type() != pugi::node_comment) preset(node, *collection);
            }
        } catch (const Failed&) {
            // Drops the only reference, which deletes the collection and with it the presets made
            // so far.
            collection->release();
            return nullptr;
        }
        return collection;
    }
};

}  // namespace

Varnix::IPresetCollection* loadContractFloor(const char* path, FloorIntegers integers) {
    // The choice is made once per load, outside the loops being measured.
    return integers == FloorIntegers::FromChars ? Walk<FromChars>::load(path) : Walk<DigitLoop>::load(path);
}

}  // namespace VarnixBench
