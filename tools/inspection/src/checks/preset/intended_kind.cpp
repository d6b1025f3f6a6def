/*
 * Settles a stream's kind by falling strength of evidence: a kind word inside the lowered type,
 * then a child element that tells, then audio.
 */
#include "checks/preset/intended_kind.h"

#include <string>

#include "varnix_shared/ascii_text.h"

namespace Varnix::Inspection {
namespace {

bool isParameterOf(StreamKind kind, std::string_view name) {
    const ParameterList parameters = parametersOf(kind);
    for (const StreamParameter* parameter = parameters.begin; parameter != parameters.end; ++parameter) {
        if (name == parameter->key) return true;
    }
    return false;
}

// A parameter that both kinds read tells nothing and is passed over; the first one found in the
// video list alone decides.
bool holdsOnlyVideoParameter(const pugi::xml_node& stream) {
    for (pugi::xml_node child = stream.first_child(); child; child = child.next_sibling()) {
        if (isParameterOf(StreamKind::Video, child.name()) && !isParameterOf(StreamKind::Audio, child.name())) {
            return true;
        }
    }
    return false;
}

}  // namespace

StreamKind intendedKind(const pugi::xml_node& stream, std::string_view type) {
    const std::string lowered = loweredAscii(type);
    // Audio is looked for first, so a type holding both words gives audio.
    if (lowered.find(kAudioTypeWord) != std::string::npos) return StreamKind::Audio;
    if (lowered.find(kVideoTypeWord) != std::string::npos) return StreamKind::Video;
    return holdsOnlyVideoParameter(stream) ? StreamKind::Video : StreamKind::Audio;
}

}  // namespace Varnix::Inspection
