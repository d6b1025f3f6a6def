// The parameter elements a Stream of each kind may hold, with the conversion of
// their text, in the order their items are added, and the words of a Stream's
// type that select its kind. The stream reader and the inspector share them.
#pragma once

#include <string_view>

namespace Varnix {

enum class Conversion { CodecName, Integer, IntegerList, Text, IntegerPair };

struct StreamParameter {
    const char* key;
    Conversion conversion;
};

inline constexpr StreamParameter kAudioParameters[] = {
    {"Codec", Conversion::CodecName},   {"SampleRate", Conversion::IntegerList},
    {"ChannelLayout", Conversion::Integer}, {"Bitrate", Conversion::Integer},
    {"AdditionalCodecParam", Conversion::Text}, {"QScale", Conversion::Integer},
};

inline constexpr StreamParameter kVideoParameters[] = {
    {"Codec", Conversion::CodecName},  {"AdditionalCodecParam", Conversion::Text},
    {"Width", Conversion::IntegerList}, {"Height", Conversion::IntegerList},
    {"Bitrate", Conversion::Integer},  {"FrameFmt", Conversion::IntegerList},
    {"FrameRate", Conversion::IntegerPair}, {"DAR", Conversion::IntegerPair},
    {"QScale", Conversion::Integer},
};

enum class StreamKind { None, Audio, Video };

// A type selects audio when it contains the audio word anywhere (tested first),
// else video when it contains the video word; the test is case-sensitive.
inline constexpr std::string_view kAudioTypeWord = "audio";
inline constexpr std::string_view kVideoTypeWord = "video";

inline StreamKind streamKindOf(std::string_view type) noexcept {
    if (type.find(kAudioTypeWord) != std::string_view::npos) return StreamKind::Audio;
    if (type.find(kVideoTypeWord) != std::string_view::npos) return StreamKind::Video;
    return StreamKind::None;
}

}  // namespace Varnix
