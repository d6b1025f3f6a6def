// The codec and container-format name tables, in search order, and the matching
// rule; the identifiers are those of the public varnix/names.h. The library's parseCodec/parseMediaFormat and the inspector's checks both
// use them, so a check reports exactly the entry the library picks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "varnix_shared/ascii_text.h"
#include "first_byte_index.h"
#include "varnix/names.h"

namespace Varnix {

template <class Id>
struct NameEntry {
    const char* name;
    Id id;
};

// The tables in search order; the order, not the position in the text, decides
// which entry a text matches.
inline constexpr NameEntry<CodecId> kCodecNames[] = {
    {"h264", CODEC_H264},     {"h263", CODEC_H263},
    {"mpeg4", CODEC_MPEG4},   {"mpeg2", CODEC_MPEG2},
    {"wmv1", CODEC_WMV1},     {"wmv2", CODEC_WMV2},
    {"theora", CODEC_THEORA}, {"vp8", CODEC_VP8},
    {"dvvideo", CODEC_DVVIDEO}, {"mp2", CODEC_MP2},
    {"mp3onlyffmpeg", CODEC_MP3_ONLY_FFMPEG}, {"mp3", CODEC_MP3},
    {"aac", CODEC_AAC},       {"ac3", CODEC_AC3},
    {"vorbis", CODEC_VORBIS}, {"wmav1", CODEC_WMAV1},
    {"wmav2", CODEC_WMAV2},   {"flac", CODEC_FLAC},
    {"alac", CODEC_ALAC},     {"pcm", CODEC_PCM},
    {"amr", CODEC_AMR},       {"mjpeg", CODEC_MJPEG},
};

inline constexpr NameEntry<MediaFormatId> kMediaFormatNames[] = {
    {"mp4", FORMAT_MP4},   {"mov", FORMAT_MOV},         {"3gp", FORMAT_3GP},
    {"avi", FORMAT_AVI},   {"flv", FORMAT_FLV},         {"wmv", FORMAT_WMV},
    {"webm", FORMAT_WEBM}, {"matroska", FORMAT_MATROSKA}, {"realmedia", FORMAT_REALMEDIA},
    {"mp3", FORMAT_MP3},   {"m4a", FORMAT_M4A},         {"ogg", FORMAT_OGG},
    {"mpeg", FORMAT_MPEG}, {"wtv", FORMAT_WTV},         {"gif", FORMAT_GIF},
    {"jpeg", FORMAT_JPEG}, {"flac", FORMAT_FLAC},       {"asf", FORMAT_ASF},
    {"wav", FORMAT_WAV},   {"aac", FORMAT_AAC},         {"amr", FORMAT_AMR},
    {"dv", FORMAT_DV},
};

// What findNameEntry assumes of every name: at least two bytes (its index starts
// from the first, and it tests the second before comparing the rest) and no capital A-Z (it searches a lowered text, so a name with
// one would never match). And nameOfId needs each identifier named once.
constexpr bool isSearchableName(const char* name) noexcept {
    if (!name || name[0] == '\0' || name[1] == '\0') return false;
    for (; *name != '\0'; ++name) {
        if (*name >= 'A' && *name <= 'Z') return false;
    }
    return true;
}

template <class Id, std::size_t N>
constexpr bool isSearchableTable(const NameEntry<Id> (&table)[N]) noexcept {
    for (std::size_t i = 0; i < N; ++i) {
        if (!isSearchableName(table[i].name)) return false;
        for (std::size_t j = 0; j < i; ++j) {
            if (table[j].id == table[i].id) return false;
        }
    }
    return true;
}

static_assert(isSearchableTable(kCodecNames), "every codec name needs two bytes or more, no capitals, an id of its own");
static_assert(isSearchableTable(kMediaFormatNames),
              "every format name needs two bytes or more, no capitals, an id of its own");

// Where a searched text ends: at a byte (a string_view's end), or at its zero byte
// (the parser's texts, searched without measuring them first).
struct NameTextEndsAt {
    const char* end;
    bool reached(const char* at) const noexcept { return at == end; }
};
struct NameTextEndsAtZero {
    static bool reached(const char* at) noexcept { return *at == '\0'; }
};

// The first entry of `Table` whose name occurs anywhere in `text` lowered by
// lowerAscii (kLowerAscii), or null: at each position only the entries whose name starts with
// the lowered byte there are tried, and only those before the best entry found so
// far, each first by its second byte (a text's byte after one that is not its end
// can always be read: at worst it is the end). The text is lowered byte by byte as
// it is compared, never copied: the names have no capitals, so this finds what a
// search of a lowered copy finds.
template <const auto& Table, class End>
auto findNameEntryUntil(const char* const text, End end) noexcept -> decltype(&Table[0]) {
    constexpr std::size_t N = std::size(Table);
    static constexpr FirstByteIndex<N> names(Table, [](const auto& entry) { return entry.name; });
    std::size_t best = N;
    for (const char* at = text; !end.reached(at) && best != 0; ++at) {
        unsigned entry = names.first[static_cast<unsigned char>(kLowerAscii(*at))];
        if (entry == 0) continue;
        const char second = end.reached(at + 1) ? '\0' : kLowerAscii(at[1]);
        for (; entry != 0 && entry - 1 < best; entry = names.next[entry - 1]) {
            if (names.second[entry - 1] != second) continue;
            const std::size_t length = names.length[entry - 1];
            const char* name = Table[entry - 1].name;
            std::size_t same = 2;  // the first byte is the one looked up, the second the one tested
            while (same < length && !end.reached(at + same) && kLowerAscii(at[same]) == name[same]) ++same;
            if (same == length) {
                best = entry - 1;
                break;  // later entries of the chain come after it in the table
            }
        }
    }
    return best == N ? nullptr : &Table[best];
}

template <const auto& Table>
auto findNameEntry(std::string_view text) noexcept -> decltype(&Table[0]) {
    return findNameEntryUntil<Table>(text.data(), NameTextEndsAt{text.data() + text.size()});
}

// The same for a text that ends at its zero byte.
template <const auto& Table>
auto findNameEntry(const char* text) noexcept -> decltype(&Table[0]) {
    return findNameEntryUntil<Table>(text, NameTextEndsAtZero{});
}

// The name of an identifier, or null for one the table does not hold.
template <class Id, std::size_t N>
const char* nameOfId(const NameEntry<Id> (&table)[N], int32_t id) noexcept {
    for (const auto& entry : table) {
        if (entry.id == id) return entry.name;
    }
    return nullptr;
}

}  // namespace Varnix
