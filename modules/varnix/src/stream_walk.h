// The stream reader's walk, written once for both ways of walking (load_walk.h):
// stream_reader.cpp instantiates it unobserved, observed_load.cpp observed.
#pragma once

#include <array>
#include <cstring>
#include <iterator>
#include <pugixml.hpp>
#include <string_view>

#include "document_names.h"
#include "first_byte_index.h"
#include "varnix/kestrin/dictionary.h"
#include "load_walk.h"
#include "parameter_reader.h"
#include "varnix/records.h"
#include "varnix_model/stream_vocabulary.h"

namespace Varnix {

// The observed walk's reports: a parameter read (and stored through readParameter
// when `selected` and the load has not failed), and a Stream found.
void observeParameter(const StreamParameter& parameter, const pugi::xml_node& element, std::string_view text,
                      Kestrin::IDictionary* dictionary, ObservedWalk& walk, StreamKind kind, bool selected);
void reportStream(ObservedWalk& walk, const pugi::xml_node& stream, std::string_view type, StreamKind kind,
                  Kestrin::IDictionary* audioParams, Kestrin::IDictionary* videoParams);

// The vocabulary entry whose key equals `name`, or N for none.
template <std::size_t N>
std::size_t entryNamed(const char* name, const StreamParameter (&vocabulary)[N],
                       const FirstByteIndex<N>& keys) noexcept {
    for (unsigned entry = keys.first[static_cast<unsigned char>(name[0])]; entry != 0; entry = keys.next[entry - 1]) {
        if (std::strcmp(name, vocabulary[entry - 1].key) == 0) return entry - 1;
    }
    return N;
}

// For each parameter, the first child of `stream` with its name, as child(key) would
// find it, gathered in one walk over the children instead of one walk per parameter.
template <const auto& Vocabulary, class Walk>
auto firstChildrenNamed(const pugi::xml_node& stream, Walk& walk) {
    constexpr std::size_t N = std::size(Vocabulary);
    static constexpr FirstByteIndex<N> keys(Vocabulary, [](const StreamParameter& entry) { return entry.key; });
    std::array<pugi::xml_node, N> found{};
    for (pugi::xml_node child = stream.first_child(); child; child = child.next_sibling()) {
        const std::size_t i = entryNamed(child.name(), Vocabulary, keys);
        if (i == N) {
            if constexpr (Walk::observed) {
                if (child.type() != pugi::node_comment) walk.observer.nodeSkipped(child, Skip::NotRead, {}, {});
            }
        } else if (!found[i]) {
            found[i] = child;
        } else if constexpr (Walk::observed) {
            walk.observer.nodeSkipped(child, Skip::Repeated, found[i], {});
        }
    }
    return found;
}

template <const auto& Vocabulary, class Walk>
void readParameters(const pugi::xml_node& stream, Kestrin::IDictionary* dictionary, Walk& walk,
                    [[maybe_unused]] StreamKind kind, [[maybe_unused]] bool selected) {
    const auto elements = firstChildrenNamed<Vocabulary>(stream, walk);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (!elements[i]) continue;
        const char* text = elements[i].child_value();
        if (*text == '\0') {
            if constexpr (Walk::observed) walk.observer.nodeSkipped(elements[i], Skip::NoText, {}, {});
            continue;
        }
        if constexpr (Walk::observed) {
            observeParameter(Vocabulary[i], elements[i], std::string_view(text, std::strlen(text)), dictionary, walk,
                             kind, selected);
        } else {
            readParameter(Vocabulary[i], std::string_view(text, std::strlen(text)), dictionary);
        }
    }
}

template <class Walk>
void readStreams(const pugi::xml_node& presetNode, PresetData& record, Kestrin::IDictionary* audioParams,
                 Kestrin::IDictionary* videoParams, Walk& walk) {
    for (pugi::xml_node stream = presetNode.child(kStreamElement); stream; stream = stream.next_sibling(kStreamElement)) {
        const std::string_view type = stream.attribute(kStreamTypeAttribute).value();
        const StreamKind kind = streamKindOf(type);
        if constexpr (Walk::observed) reportStream(walk, stream, type, kind, audioParams, videoParams);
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
