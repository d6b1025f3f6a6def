// The parameter elements a Stream of each kind may hold, with the conversion of
// their text, in the order their items are added, and the words of a Stream's
// type that select its kind. The stream reader and the inspector share them.
#pragma once

#include <cstddef>
#include <string_view>

#include "varnix/kestrin/dictionary.h"
#include "varnix/names.h"

namespace Varnix {

enum class Conversion { CodecName, Integer, IntegerList, Text, IntegerPair };

struct StreamParameter {
    const char* key;
    Conversion conversion;
};

inline constexpr StreamParameter kAudioParameters[] = {
    {KEY_CODEC, Conversion::CodecName},   {KEY_SAMPLE_RATE, Conversion::IntegerList},
    {KEY_CHANNEL_LAYOUT, Conversion::Integer}, {KEY_BITRATE, Conversion::Integer},
    {KEY_ADDITIONAL_CODEC_PARAM, Conversion::Text}, {KEY_QSCALE, Conversion::Integer},
};

inline constexpr StreamParameter kVideoParameters[] = {
    {KEY_CODEC, Conversion::CodecName},  {KEY_ADDITIONAL_CODEC_PARAM, Conversion::Text},
    {KEY_WIDTH, Conversion::IntegerList}, {KEY_HEIGHT, Conversion::IntegerList},
    {KEY_BITRATE, Conversion::Integer},  {KEY_FRAME_FMT, Conversion::IntegerList},
    {KEY_FRAME_RATE, Conversion::IntegerPair}, {KEY_DAR, Conversion::IntegerPair},
    {KEY_QSCALE, Conversion::Integer},
};

// The item type a conversion stores.
constexpr Kestrin::ItemType itemTypeOf(Conversion conversion) noexcept {
    switch (conversion) {
        case Conversion::Text:
            return Kestrin::ItemType::String;
        case Conversion::IntegerPair:
            return Kestrin::ItemType::Rational;
        case Conversion::CodecName:
        case Conversion::Integer:
        case Conversion::IntegerList:
            break;
    }
    return Kestrin::ItemType::Binary;
}

// The vocabulary is what varnix/names.h promises hosts: the same keys, in the
// same order, with the same item types.
template <std::size_t N, std::size_t M>
constexpr bool matchesPublicKeys(const StreamParameter (&parameters)[N], const DictionaryKey (&keys)[M]) noexcept {
    if (N != M) return false;
    for (std::size_t i = 0; i < N; ++i) {
        if (std::string_view(parameters[i].key) != keys[i].key) return false;
        if (itemTypeOf(parameters[i].conversion) != keys[i].type) return false;
    }
    return true;
}
static_assert(matchesPublicKeys(kAudioParameters, kAudioKeys), "the audio parameters differ from varnix/names.h");
static_assert(matchesPublicKeys(kVideoParameters, kVideoKeys), "the video parameters differ from varnix/names.h");

enum class StreamKind { None, Audio, Video };

// A type selects audio when it contains the audio word anywhere (tested first),
// else video when it contains the video word; the test is case-sensitive.
inline constexpr std::string_view kAudioTypeWord = "audio";
inline constexpr std::string_view kVideoTypeWord = "video";

inline StreamKind streamKindOf(std::string_view type) noexcept {
    // The type a preset nearly always has is one word; neither word holds the other.
    if (type == kAudioTypeWord) return StreamKind::Audio;
    if (type == kVideoTypeWord) return StreamKind::Video;
    if (type.find(kAudioTypeWord) != std::string_view::npos) return StreamKind::Audio;
    if (type.find(kVideoTypeWord) != std::string_view::npos) return StreamKind::Video;
    return StreamKind::None;
}

}  // namespace Varnix
