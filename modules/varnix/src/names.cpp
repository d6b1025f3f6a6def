/*
 * Lowers a copy of the text and takes the first entry in table order that occurs in it; only the
 * parse functions report a miss.
 */
#include "names.h"

#include <string>

#include "log_sites.h"

namespace Varnix {

CodecId parseCodec(std::string_view text) {
    const std::string name = loweredAscii(text);
    // Table order matters: "mp3onlyffmpeg" stands before "mp3", so text holding the longer name
    // gets its own id.
    const NameEntry<CodecId>* entry = findNameEntry<kCodecNames>(name);
    if (!entry) reportUnknownCodec(name);
    return entry ? entry->id : CODEC_NONE;
}

MediaFormatId parseMediaFormat(std::string_view text) {
    const std::string name = loweredAscii(text);
    const NameEntry<MediaFormatId>* entry = findNameEntry<kMediaFormatNames>(name);
    if (!entry) reportUnknownMediaFormat(name);
    return entry ? entry->id : FORMAT_NONE;
}

const NameEntry<CodecId>* codecEntryFor(std::string_view text) {
    return findNameEntry<kCodecNames>(loweredAscii(text));
}

const NameEntry<MediaFormatId>* mediaFormatEntryFor(std::string_view text) {
    return findNameEntry<kMediaFormatNames>(loweredAscii(text));
}

}  // namespace Varnix
