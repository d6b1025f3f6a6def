// The walk the exported load makes over a document: the loader's templates
// (collection_walk.h, stream_reader.h) call a hook of the walk at each decision,
// and here every hook is empty, so the exported load compiles them away. The
// observed load (observed/observed_walk.h) walks the same templates with hooks
// that report to an observer.
#pragma once

#include <cstdint>
#include <pugixml.hpp>
#include <string_view>

#include "varnix_shared/stream_vocabulary.h"
#include "varnix/kestrin/dictionary.h"
#include "varnix/records.h"

namespace Varnix {

struct UnobservedWalk {
    // Where an observed walk does something else than report (it goes on after a
    // failing value, without storing), the templates test this.
    static constexpr bool observed = false;

    // The hooks get only what the loader has at hand: an empty hook must cost
    // nothing, not even a call into the parser for an argument.
    void headerRead(const pugi::xml_node& /*header*/, const PresetCollectionData&) noexcept {}
    void presetListFound(const pugi::xml_document&, const pugi::xml_node& /*list*/) noexcept {}
    void presetStarted(int32_t /*index*/, const pugi::xml_node&) noexcept {}
    void presetFinished(int32_t /*index*/) noexcept {}
    void presetAttributesRead(const pugi::xml_node&, const PresetData&) noexcept {}
    void containerFound(const pugi::xml_node& /*preset*/, const pugi::xml_node& /*container*/,
                        const pugi::xml_node& /*format*/) noexcept {}
    void mediaFormatRead(const pugi::xml_node& /*format*/, int32_t /*stored*/) noexcept {}
    void streamFound(const pugi::xml_node& /*stream*/, std::string_view /*type*/, StreamKind,
                     Kestrin::IDictionary* /*audioParams*/, Kestrin::IDictionary* /*videoParams*/) noexcept {}
    void parameterRepeated(const pugi::xml_node& /*element*/, const pugi::xml_node& /*first*/) noexcept {}
    // `named`: a parameter's name (read, or repeated).
    void streamChildSeen(const pugi::xml_node&, bool /*named*/) noexcept {}
    void parameterWithoutText(const pugi::xml_node&) noexcept {}
};

}  // namespace Varnix
