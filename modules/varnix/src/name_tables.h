// The codec and container-format name tables, in search order, and the matching
// rule; the identifiers are those of the public varnix/names.h. The library's parseCodec/parseMediaFormat and the inspector's checks both
// use them, so a check reports exactly the entry the library picks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ascii_text.h"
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

// What findNameEntry assumes of every name: at least two bytes (its pre-check looks
// at the first two) and no capital A-Z (it searches a lowered text, so a name with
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

static_assert(isSearchableTable(kCodecNames), "every codec name needs two or more bytes, no capitals, an id of its own");
static_assert(isSearchableTable(kMediaFormatNames),
              "every format name needs two or more bytes, no capitals, an id of its own");

// The bytes that occur in a text. A name can only occur in the text if its bytes
// do, so two lookups rule out most entries before any substring search. 32-bit
// words: 64-bit shifts take several instructions on 32-bit Windows.
class PresentBytes {
public:
    explicit PresentBytes(std::string_view text) noexcept {
        for (const char c : text) bits[byte(c) >> 5] |= uint32_t{1} << (byte(c) & 31);
    }
    bool has(char c) const noexcept { return (bits[byte(c) >> 5] >> (byte(c) & 31)) & 1; }

private:
    static unsigned byte(char c) noexcept { return static_cast<unsigned char>(c); }
    uint32_t bits[8] = {};
};

// The first entry of `table` whose name occurs anywhere in `lowered`, or null.
// Every name in the tables has at least two bytes (checked above).
template <class Id, std::size_t N>
const NameEntry<Id>* findNameEntry(const NameEntry<Id> (&table)[N], std::string_view lowered) noexcept {
    const PresentBytes present(lowered);
    for (const auto& entry : table) {
        if (!present.has(entry.name[0]) || !present.has(entry.name[1])) continue;
        if (lowered.find(entry.name) != std::string_view::npos) return &entry;
    }
    return nullptr;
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
