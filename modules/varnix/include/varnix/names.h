// The names a host uses for what the library stores in the preset dictionaries:
// the codec and container-format identifiers of the Codec and MediaFormat items,
// and the keys of each dictionary with the item type of each, in the order the
// items are added. The library's own tables are these (the identifiers) or are
// checked against them when the library is compiled (the keys and types), so
// the two cannot differ. The log severities are in varnix/kestrin/logger.h, the result
// codes in varnix/result.h.
#pragma once

#include <cstdint>

#include "varnix/kestrin/dictionary.h"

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

// Keys of the dictionaries (the parameter names of the preset document).
inline constexpr char KEY_MEDIA_FORMAT[] = "MediaFormat";
inline constexpr char KEY_CODEC[] = "Codec";
inline constexpr char KEY_SAMPLE_RATE[] = "SampleRate";
inline constexpr char KEY_CHANNEL_LAYOUT[] = "ChannelLayout";
inline constexpr char KEY_BITRATE[] = "Bitrate";
inline constexpr char KEY_ADDITIONAL_CODEC_PARAM[] = "AdditionalCodecParam";
inline constexpr char KEY_QSCALE[] = "QScale";
inline constexpr char KEY_WIDTH[] = "Width";
inline constexpr char KEY_HEIGHT[] = "Height";
inline constexpr char KEY_FRAME_FMT[] = "FrameFmt";
inline constexpr char KEY_FRAME_RATE[] = "FrameRate";
inline constexpr char KEY_DAR[] = "DAR";

// A key and the type of its item: Binary holds 32-bit integers (one, or one per
// value of a list; Codec and MediaFormat hold an identifier above), String the
// bytes of a text, Rational two 32-bit integers (numerator, denominator).
struct DictionaryKey {
    const char* key;
    Kestrin::ItemType type;
};

inline constexpr DictionaryKey kContainerKeys[] = {
    {KEY_MEDIA_FORMAT, Kestrin::ItemType::Binary},
};

inline constexpr DictionaryKey kAudioKeys[] = {
    {KEY_CODEC, Kestrin::ItemType::Binary},
    {KEY_SAMPLE_RATE, Kestrin::ItemType::Binary},
    {KEY_CHANNEL_LAYOUT, Kestrin::ItemType::Binary},
    {KEY_BITRATE, Kestrin::ItemType::Binary},
    {KEY_ADDITIONAL_CODEC_PARAM, Kestrin::ItemType::String},
    {KEY_QSCALE, Kestrin::ItemType::Binary},
};

inline constexpr DictionaryKey kVideoKeys[] = {
    {KEY_CODEC, Kestrin::ItemType::Binary},
    {KEY_ADDITIONAL_CODEC_PARAM, Kestrin::ItemType::String},
    {KEY_WIDTH, Kestrin::ItemType::Binary},
    {KEY_HEIGHT, Kestrin::ItemType::Binary},
    {KEY_BITRATE, Kestrin::ItemType::Binary},
    {KEY_FRAME_FMT, Kestrin::ItemType::Binary},
    {KEY_FRAME_RATE, Kestrin::ItemType::Rational},
    {KEY_DAR, Kestrin::ItemType::Rational},
    {KEY_QSCALE, Kestrin::ItemType::Binary},
};

}  // namespace Varnix
