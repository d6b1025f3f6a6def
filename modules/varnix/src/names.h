// Codec and container-format names, mapped to the identifiers the host knows.
#pragma once

#include <cstdint>
#include <string_view>

namespace Varnix {

// Video codecs lie below 0x10000, audio codecs at 0x10000 and above.
enum CodecId : int32_t {
    CODEC_NONE = 0,
    CODEC_H264 = 2,
    CODEC_H263 = 4,
    CODEC_MPEG4 = 5,
    CODEC_MPEG2 = 6,
    CODEC_WMV1 = 7,
    CODEC_WMV2 = 8,
    CODEC_THEORA = 9,
    CODEC_VP8 = 10,
    CODEC_DVVIDEO = 12,
    CODEC_MJPEG = 13,
    CODEC_MP2 = 0x10000,
    CODEC_MP3 = 0x10001,
    CODEC_MP3_ONLY_FFMPEG = 0x10002,
    CODEC_AAC = 0x10003,
    CODEC_AC3 = 0x10004,
    CODEC_VORBIS = 0x10005,
    CODEC_WMAV1 = 0x10006,
    CODEC_WMAV2 = 0x10007,
    CODEC_FLAC = 0x10008,
    CODEC_ALAC = 0x10009,
    CODEC_PCM = 0x1000A,
    CODEC_AMR = 0x1000B,
};

enum MediaFormatId : int32_t {
    FORMAT_NONE = 0,
    FORMAT_MP4 = 1,
    FORMAT_MOV = 2,
    FORMAT_3GP = 3,
    FORMAT_AVI = 4,
    FORMAT_FLV = 5,
    FORMAT_WMV = 6,
    FORMAT_WEBM = 7,
    FORMAT_MATROSKA = 8,
    FORMAT_REALMEDIA = 9,
    FORMAT_MP3 = 10,
    FORMAT_M4A = 11,
    FORMAT_OGG = 12,
    FORMAT_MPEG = 13,
    FORMAT_WTV = 14,
    FORMAT_GIF = 15,
    FORMAT_JPEG = 16,
    FORMAT_FLAC = 17,
    FORMAT_ASF = 18,
    FORMAT_WAV = 19,
    FORMAT_AAC = 20,
    FORMAT_AMR = 21,
    FORMAT_DV = 22,
};

template <class Id>
struct NameEntry {
    const char* name;
    Id id;
};

// The tables in search order; the order, not the position in the text, decides
// which entry a text matches.
extern const NameEntry<CodecId> kCodecNames[22];
extern const NameEntry<MediaFormatId> kMediaFormatNames[22];

// Lowers a copy of `text` (A-Z only) and returns the first table entry that occurs
// in it as a substring. No match: writes a warning record and returns 0.
CodecId parseCodec(std::string_view text);
MediaFormatId parseMediaFormat(std::string_view text);

// The names of identifiers, for tools: null for an identifier the tables do not hold.
const char* codecName(int32_t id) noexcept;
const char* mediaFormatName(int32_t id) noexcept;

}  // namespace Varnix
