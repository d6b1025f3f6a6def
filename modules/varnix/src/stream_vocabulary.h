// The parameter elements a Stream of each kind may hold, with the conversion of
// their text, in the order their items are added. The stream reader and the
// inspector's checks share them.
#pragma once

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

}  // namespace Varnix
