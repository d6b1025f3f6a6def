// The stream reader's walk, written once for both ways of walking (load_walk.h):
// stream_reader.cpp instantiates it unobserved, observed_load.cpp observed.
#pragma once

#include <array>
#include <cstring>
#include <pugixml.hpp>
#include <string_view>

#include "document_names.h"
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

// For each parameter, the first child of `stream` with its name, as child(key) would
// find it, gathered in one walk over the children instead of one walk per parameter.
template <std::size_t N, class Walk>
std::array<pugi::xml_node, N> firstChildrenNamed(const pugi::xml_node& stream, const StreamParameter (&vocabulary)[N],
                                                 Walk& walk) {
    std::array<pugi::xml_node, N> found{};
    for (pugi::xml_node child = stream.first_child(); child; child = child.next_sibling()) {
        const char* name = child.name();
        [[maybe_unused]] bool named = false;
        for (std::size_t i = 0; i < N; ++i) {
            if (name[0] != vocabulary[i].key[0] || std::strcmp(name, vocabulary[i].key) != 0) continue;
            if (!found[i]) {
                found[i] = child;
            } else if constexpr (Walk::observed) {
                walk.observer.nodeSkipped(child, Skip::Repeated, found[i], {});
            }
            named = true;
            break;  // the keys of a vocabulary differ
        }
        if constexpr (Walk::observed) {
            if (!named && child.type() != pugi::node_comment) walk.observer.nodeSkipped(child, Skip::NotRead, {}, {});
        }
    }
    return found;
}

template <std::size_t N, class Walk>
void readParameters(const pugi::xml_node& stream, const StreamParameter (&vocabulary)[N],
                    Kestrin::IDictionary* dictionary, Walk& walk, [[maybe_unused]] StreamKind kind,
                    [[maybe_unused]] bool selected) {
    const std::array<pugi::xml_node, N> elements = firstChildrenNamed(stream, vocabulary, walk);
    for (std::size_t i = 0; i < N; ++i) {
        if (!elements[i]) continue;
        const char* text = elements[i].child_value();
        if (*text == '\0') {
            if constexpr (Walk::observed) walk.observer.nodeSkipped(elements[i], Skip::NoText, {}, {});
            continue;
        }
        if constexpr (Walk::observed) {
            observeParameter(vocabulary[i], elements[i], std::string_view(text, std::strlen(text)), dictionary, walk,
                             kind, selected);
        } else {
            readParameter(vocabulary[i], std::string_view(text, std::strlen(text)), dictionary);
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
            readParameters(stream, kAudioParameters, audioParams, walk, kind, true);
        } else if (kind == StreamKind::Video) {
            record.streamFlags |= STREAM_VIDEO;
            readParameters(stream, kVideoParameters, videoParams, walk, kind, true);
        }
    }
}

}  // namespace Varnix
