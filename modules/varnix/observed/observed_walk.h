// The walk the observed load makes: the loader's templates (collection_walk.h,
// stream_reader.h) with hooks that report every decision to a LoadObserver.
// Unlike the exported load, a value that fails the load does not end the walk:
// from there on nothing is stored, and every later value is still reported.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "varnix_shared/stream_vocabulary.h"
#include "varnix/kestrin/dictionary.h"
#include "varnix/records.h"
#include "varnix_observed/load_observer.h"

namespace Varnix {

struct ObservedWalk {
    static constexpr bool observed = true;

    explicit ObservedWalk(LoadObserver& reportsTo) noexcept : observer(reportsTo) {}

    bool storing() const noexcept { return !failed; }
    void fail(const char* why) {
        if (failed) return;
        failed = true;
        failure = why;
    }

    // The hooks of the walk (load_walk.h lists them).
    void headerRead(const pugi::xml_node& header, const PresetCollectionData& data);
    // The node the presets come from, and later top-level PresetCollections.
    void presetListFound(const pugi::xml_document& document, const pugi::xml_node& list);
    void presetStarted(int32_t index, const pugi::xml_node& node) { observer.presetStarted(index, node); }
    void presetFinished(int32_t index) { observer.presetFinished(index); }
    // A preset's fields and the attributes of its node that are not read.
    void presetAttributesRead(const pugi::xml_node& node, const PresetData& data);
    // The nodes the container format is read from, and every child of the preset
    // or the container that is passed over (Streams are reported by streamFound).
    void containerFound(const pugi::xml_node& preset, const pugi::xml_node& container, const pugi::xml_node& format);
    // The container format name, as parseMediaFormat reads it.
    void mediaFormatRead(const pugi::xml_node& format, int32_t stored);
    // A Stream, and for one that selects no kind, its parameters read only to be
    // checked, as the kind the observer checks it as.
    void streamFound(const pugi::xml_node& stream, std::string_view type, StreamKind kind,
                     Kestrin::IDictionary* audioParams, Kestrin::IDictionary* videoParams);
    void parameterRepeated(const pugi::xml_node& element, const pugi::xml_node& first) {
        observer.nodeSkipped(element, Skip::Repeated, first, {});
    }
    void streamChildSeen(const pugi::xml_node& child, bool named) {
        if (!named && child.type() != pugi::node_comment) observer.nodeSkipped(child, Skip::NotRead, {}, {});
    }
    void parameterWithoutText(const pugi::xml_node& element) { observer.nodeSkipped(element, Skip::NoText, {}, {}); }
    // The parameter is reported as read; when its Stream selected a kind and the
    // load has not failed, it is also stored by readParameter, whose exception, if
    // any, fails the load.
    void parameterRead(const StreamParameter& parameter, const pugi::xml_node& element, std::string_view text,
                       Kestrin::IDictionary* dictionary, StreamKind kind, bool selected);

    LoadObserver& observer;
    bool failed = false;
    std::string failure;  // the reason the first failing value gave
    // Room for one value's pieces and integers, reused from value to value.
    std::vector<NumberPiece> pieces;
    std::vector<int32_t> values;
};

inline bool hasName(const pugi::xml_node& node, const char* name) noexcept {
    return std::strcmp(node.name(), name) == 0;
}

// Every attribute of `owner` the loader does not read: names outside `read`, and
// each later one of a name it reads (attribute(name) finds the first).
void reportSkippedAttributes(ObservedWalk& walk, const pugi::xml_node& owner, const char* const* read,
                             std::size_t readCount);

}  // namespace Varnix
