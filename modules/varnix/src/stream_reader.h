// readStreams: the Stream children of a preset element, into the preset's audio
// and video dictionaries and the stream bits of its record. Written once for
// both walks (load_walk.h): the exported load walks it unobserved, the observed
// load (observed/observed_walk.h) with its reports.
#pragma once

#include <array>
#include <cstring>
#include <iterator>
#include <pugixml.hpp>
#include <string_view>

#include "varnix_shared/document_names.h"
#include "first_byte_index.h"
#include "load_walk.h"
#include "parameter_reader.h"
#include "varnix_shared/stream_vocabulary.h"
#include "varnix/kestrin/dictionary.h"
#include "varnix/records.h"

namespace Varnix {

// The vocabulary entry whose key equals `name`, or N for none.
template <std::size_t N>
std::size_t entryNamed(const char* name, const StreamParameter (&vocabulary)[N],
                       const FirstByteIndex<N>& keys) noexcept {
    for (unsigned entry = keys.first[static_cast<unsigned char>(name[0])]; entry != 0; entry = keys.next[entry - 1]) {
        if (std::strcmp(name, vocabulary[entry - 1].key) == 0) return entry - 1;
    }
    return N;
}

// For each parameter, the first child of `stream` with its name (null for none), as
// child(key) would find it, gathered in one walk over the children instead of one
// walk per parameter. Kept as the parser's node pointers: making and testing an
// empty pugi::xml_node are calls into the parser's library, a pointer's are not.
template <const auto& Vocabulary, class Walk>
auto firstChildrenNamed(const pugi::xml_node& stream, Walk& walk) {
    constexpr std::size_t N = std::size(Vocabulary);
    static constexpr FirstByteIndex<N> keys(Vocabulary, [](const StreamParameter& entry) { return entry.key; });
    std::array<pugi::xml_node_struct*, N> found{};
    for (pugi::xml_node child = stream.first_child(); child; child = child.next_sibling()) {
        const std::size_t i = entryNamed(child.name(), Vocabulary, keys);
        if (i != N) {
            if (!found[i]) {
                found[i] = child.internal_object();
            } else {
                walk.parameterRepeated(child, pugi::xml_node(found[i]));
            }
        }
        walk.streamChildSeen(child, i != N);
    }
    return found;
}

// `selected`: the Stream's type selects `kind`; an observed walk also reads the
// parameters of a Stream that selects none, only to check them (observed_walk.h).
template <const auto& Vocabulary, class Walk>
void readParameters(const pugi::xml_node& stream, Kestrin::IDictionary* dictionary, Walk& walk,
                    [[maybe_unused]] StreamKind kind, [[maybe_unused]] bool selected) {
    const auto elements = firstChildrenNamed<Vocabulary>(stream, walk);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (!elements[i]) continue;
        const pugi::xml_node element(elements[i]);
        const char* text = element.child_value();
        if (*text == '\0') {
            walk.parameterWithoutText(element);
            continue;
        }
        // The observed walk stores only while the load has not failed, and reports
        // a failing value instead of ending the walk with it.
        if constexpr (Walk::observed) {
            walk.parameterRead(Vocabulary[i], element, std::string_view(text), dictionary, kind, selected);
        } else {
            readParameter(Vocabulary[i], text, dictionary);
        }
    }
}

// Reads every direct child named "Stream", in document order. A number that
// cannot be read ends the reading with std::invalid_argument or std::out_of_range;
// the items written before it stay. Either dictionary may be null.
template <class Walk>
void readStreams(const pugi::xml_node& presetNode, PresetData& record, Kestrin::IDictionary* audioParams,
                 Kestrin::IDictionary* videoParams, Walk& walk) {
    for (pugi::xml_node stream = presetNode.child(kStreamElement); stream; stream = stream.next_sibling(kStreamElement)) {
        const std::string_view type = stream.attribute(kStreamTypeAttribute).value();
        const StreamKind kind = streamKindOf(type);
        walk.streamFound(stream, type, kind, audioParams, videoParams);
        if (kind == StreamKind::Audio) {
            record.streamFlags |= STREAM_AUDIO;
            readParameters<kAudioParameters>(stream, audioParams, walk, kind, true);
        } else if (kind == StreamKind::Video) {
            record.streamFlags |= STREAM_VIDEO;
            readParameters<kVideoParameters>(stream, videoParams, walk, kind, true);
        }
    }
}

}  // namespace Varnix
