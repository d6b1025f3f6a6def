#include "name_parsing.h"

#include <cstddef>
#include <string>

#include "log_sites.h"

namespace Varnix {
namespace {

template <void (*Report)(std::string_view) noexcept>
void reportLoweredCopy(const char* text) noexcept {
    try {
        Report(loweredAscii(text));
    } catch (...) {
        // A record that cannot be built is dropped, as writeLogRecord drops it.
    }
}

// `Report` gets the text lowered: on the stack for a name of the length presets
// use, so the warning costs no heap block of its own. The text is lowered as it is
// measured, in one pass to its zero byte. Never inlined: in parseCodec it would
// cost every name that matches the registers it saves.
template <void (*Report)(std::string_view) noexcept>
[[gnu::noinline]] void reportLowered(const char* text) noexcept {
    char lowered[64];
    std::size_t length = 0;
    for (; text[length] != '\0'; ++length) {
        if (length == sizeof lowered) {
            reportLoweredCopy<Report>(text);
            return;
        }
        lowered[length] = kLowerAscii(text[length]);
    }
    Report(std::string_view(lowered, length));
}

}  // namespace

// The warning names the text as it was searched: lowered.
CodecId parseCodec(const char* text) {
    const NameEntry<CodecId>* entry = findNameEntry<kCodecNames>(text);
    if (!entry) reportLowered<reportUnknownCodec>(text);
    return entry ? entry->id : CODEC_NONE;
}

MediaFormatId parseMediaFormat(const char* text) {
    const NameEntry<MediaFormatId>* entry = findNameEntry<kMediaFormatNames>(text);
    if (!entry) reportLowered<reportUnknownMediaFormat>(text);
    return entry ? entry->id : FORMAT_NONE;
}

const NameEntry<CodecId>* codecEntryFor(std::string_view text) {
    return findNameEntry<kCodecNames>(text);
}

const NameEntry<MediaFormatId>* mediaFormatEntryFor(std::string_view text) {
    return findNameEntry<kMediaFormatNames>(text);
}

}  // namespace Varnix
