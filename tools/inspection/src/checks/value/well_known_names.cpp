/*
 * Recognises real codec and format names by exact comparison with two constant lists. The
 * comparison ignores neither case nor punctuation, so callers first pass the written name through
 * comparableName. A match returns a description from a string constant, which stays valid for the
 * whole run and has no owner.
 */
#include "checks/value/well_known_names.h"

#include <string>

#include "varnix_shared/ascii_text.h"

namespace Varnix::Inspection {
namespace {

struct KnownName {
    const char* name;
    const char* what;
};

constexpr const char* kVideoCodec = "a video codec";
constexpr const char* kAudioCodec = "an audio codec";
constexpr const char* kFormat = "a container format";

// Entries must be in the form comparableName produces, lower case and without separators; one
// written "e-ac-3" would never match.
constexpr KnownName kCodecs[] = {
    {"vp9", kVideoCodec},    {"vp6", kVideoCodec},     {"av1", kVideoCodec},     {"hevc", kVideoCodec},
    {"h265", kVideoCodec},   {"x265", kVideoCodec},    {"vvc", kVideoCodec},     {"h266", kVideoCodec},
    {"prores", kVideoCodec}, {"dnxhd", kVideoCodec},   {"dnxhr", kVideoCodec},   {"vc1", kVideoCodec},
    {"wmv3", kVideoCodec},   {"mpeg1", kVideoCodec},   {"cinepak", kVideoCodec}, {"ffv1", kVideoCodec},
    {"opus", kAudioCodec},   {"ac4", kAudioCodec},     {"eac3", kAudioCodec},    {"dts", kAudioCodec},
    {"truehd", kAudioCodec}, {"speex", kAudioCodec},   {"wavpack", kAudioCodec}, {"ape", kAudioCodec},
    {"mp1", kAudioCodec},    {"wmav3", kAudioCodec},   {"wmapro", kAudioCodec},  {"aptx", kAudioCodec},
    {"heaac", kAudioCodec},  {"amrwb", kAudioCodec},   {"gsm", kAudioCodec},     {"g722", kAudioCodec},
};

// "opus" stands in both lists, so the table asked about decides whether it is an audio codec or a
// container format.
constexpr KnownName kFormats[] = {
    {"ts", kFormat},   {"mpegts", kFormat}, {"m2ts", kFormat}, {"mxf", kFormat},  {"ogv", kFormat},
    {"oga", kFormat},  {"m4v", kFormat},    {"mka", kFormat},  {"3g2", kFormat},  {"f4v", kFormat},
    {"swf", kFormat},  {"wma", kFormat},    {"webp", kFormat}, {"opus", kFormat}, {"aiff", kFormat},
    {"caf", kFormat},  {"ivf", kFormat},    {"nut", kFormat},  {"ac3", kFormat},  {"mpd", kFormat},
    {"hls", kFormat},  {"m3u8", kFormat},   {"avif", kFormat}, {"heif", kFormat}, {"vob", kFormat},
};

template <std::size_t N>
const char* find(const KnownName (&names)[N], std::string_view name) {
    for (const KnownName& known : names) {
        if (name == known.name) return known.what;
    }
    return nullptr;
}

}  // namespace

const char* wellKnownName(NameTable table, std::string_view name) noexcept {
    return table == NameTable::Codec ? find(kCodecs, name) : find(kFormats, name);
}

std::string comparableName(std::string_view written) {
    std::string name;
    for (const char c : loweredAscii(trimmedAscii(written))) {
        if (c != '.' && c != '-' && c != '_' && c != ' ') name += c;
    }
    // Done after the separators are gone, so "lib-opus" also becomes "opus". The length test keeps
    // a bare "lib" from turning into an empty name.
    if (name.size() > 3 && name.compare(0, 3, "lib") == 0) name.erase(0, 3);
    return name;
}

}  // namespace Varnix::Inspection
