#include "name_parsing.h"

#include <string>

#include "log_sites.h"

namespace Varnix {

// The warning names the text as it was searched: lowered.
CodecId parseCodec(std::string_view text) {
    const NameEntry<CodecId>* entry = findNameEntry<kCodecNames>(text);
    if (!entry) reportUnknownCodec(loweredAscii(text));
    return entry ? entry->id : CODEC_NONE;
}

MediaFormatId parseMediaFormat(std::string_view text) {
    const NameEntry<MediaFormatId>* entry = findNameEntry<kMediaFormatNames>(text);
    if (!entry) reportUnknownMediaFormat(loweredAscii(text));
    return entry ? entry->id : FORMAT_NONE;
}

const NameEntry<CodecId>* codecEntryFor(std::string_view text) {
    return findNameEntry<kCodecNames>(text);
}

const NameEntry<MediaFormatId>* mediaFormatEntryFor(std::string_view text) {
    return findNameEntry<kMediaFormatNames>(text);
}

}  // namespace Varnix
