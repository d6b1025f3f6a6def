#include "names.h"

#include <string>

#include "log_sites.h"

namespace Varnix {

const NameEntry<CodecId> kCodecNames[22] = {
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

const NameEntry<MediaFormatId> kMediaFormatNames[22] = {
    {"mp4", FORMAT_MP4},   {"mov", FORMAT_MOV},         {"3gp", FORMAT_3GP},
    {"avi", FORMAT_AVI},   {"flv", FORMAT_FLV},         {"wmv", FORMAT_WMV},
    {"webm", FORMAT_WEBM}, {"matroska", FORMAT_MATROSKA}, {"realmedia", FORMAT_REALMEDIA},
    {"mp3", FORMAT_MP3},   {"m4a", FORMAT_M4A},         {"ogg", FORMAT_OGG},
    {"mpeg", FORMAT_MPEG}, {"wtv", FORMAT_WTV},         {"gif", FORMAT_GIF},
    {"jpeg", FORMAT_JPEG}, {"flac", FORMAT_FLAC},       {"asf", FORMAT_ASF},
    {"wav", FORMAT_WAV},   {"aac", FORMAT_AAC},         {"amr", FORMAT_AMR},
    {"dv", FORMAT_DV},
};

namespace {

// Lowers as tolower does in the "C" locale, whatever locale the host process set.
std::string lowered(std::string_view text) {
    std::string copy(text);
    for (char& c : copy) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return copy;
}

template <class Id, std::size_t N>
bool findName(const NameEntry<Id> (&table)[N], const std::string& name, Id& found) noexcept {
    for (const auto& entry : table) {
        if (name.find(entry.name) != std::string::npos) {
            found = entry.id;
            return true;
        }
    }
    return false;
}

template <class Id, std::size_t N>
const char* nameOf(const NameEntry<Id> (&table)[N], int32_t id) noexcept {
    for (const auto& entry : table) {
        if (entry.id == id) return entry.name;
    }
    return nullptr;
}

}  // namespace

CodecId parseCodec(std::string_view text) {
    const std::string name = lowered(text);
    CodecId id = CODEC_NONE;
    if (!findName(kCodecNames, name, id)) reportUnknownCodec(name);
    return id;
}

MediaFormatId parseMediaFormat(std::string_view text) {
    const std::string name = lowered(text);
    MediaFormatId id = FORMAT_NONE;
    if (!findName(kMediaFormatNames, name, id)) reportUnknownMediaFormat(name);
    return id;
}

const char* codecName(int32_t id) noexcept {
    return nameOf(kCodecNames, id);
}

const char* mediaFormatName(int32_t id) noexcept {
    return nameOf(kMediaFormatNames, id);
}

}  // namespace Varnix
