#include "name_parsing.h"

#include <cstddef>
#include <cstring>
#include <string>

#include "log_sites.h"

namespace Varnix {
namespace {

// `report` gets the text lowered: on the stack for a name of the length presets
// use, so the warning costs no heap block of its own.
template <class Report>
void reportLowered(const char* text, Report report) noexcept {
    const std::size_t length = std::strlen(text);
    char lowered[64];
    if (length > sizeof lowered) {
        try {
            report(loweredAscii(std::string_view(text, length)));
        } catch (...) {
            // A record that cannot be built is dropped, as writeLogRecord drops it.
        }
        return;
    }
    for (std::size_t i = 0; i < length; ++i) lowered[i] = kLowerAscii(text[i]);
    report(std::string_view(lowered, length));
}

}  // namespace

// The warning names the text as it was searched: lowered.
CodecId parseCodec(const char* text) {
    const NameEntry<CodecId>* entry = findNameEntry<kCodecNames>(text);
    if (!entry) reportLowered(text, reportUnknownCodec);
    return entry ? entry->id : CODEC_NONE;
}

MediaFormatId parseMediaFormat(const char* text) {
    const NameEntry<MediaFormatId>* entry = findNameEntry<kMediaFormatNames>(text);
    if (!entry) reportLowered(text, reportUnknownMediaFormat);
    return entry ? entry->id : FORMAT_NONE;
}

const NameEntry<CodecId>* codecEntryFor(std::string_view text) {
    return findNameEntry<kCodecNames>(text);
}

const NameEntry<MediaFormatId>* mediaFormatEntryFor(std::string_view text) {
    return findNameEntry<kMediaFormatNames>(text);
}

}  // namespace Varnix
