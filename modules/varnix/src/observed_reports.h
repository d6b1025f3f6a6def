// Reports of an observed walk that the unobserved one has no counterpart for:
// what the loader passes over, and what a value's text turns into.
#pragma once

#include <cstddef>
#include <cstdint>
#include <pugixml.hpp>
#include <string_view>

#include "load_walk.h"
#include "varnix/records.h"

namespace Varnix {

// Every attribute of `owner` the loader does not read: names outside `read`, and
// each later one of a name it reads (attribute(name) finds the first).
void reportSkippedAttributes(ObservedWalk& walk, const pugi::xml_node& owner, const char* const* read,
                             std::size_t readCount);

// A text attribute copied into a record field.
void reportRecordText(ObservedWalk& walk, const char* key, RecordField field, const pugi::xml_node& owner,
                      const pugi::xml_attribute& attribute, const char* storedField);

// rank or defaultPreset, read by `scan` in `base`.
void reportRecordNumber(ObservedWalk& walk, const char* key, RecordField field, const pugi::xml_node& owner,
                        const pugi::xml_attribute& attribute, const IntegerScan& scan, int base, int32_t stored);

// The header's fields and the attributes of its element that are not read.
void reportHeader(ObservedWalk& walk, const pugi::xml_node& header, const PresetCollectionData& data);
// A preset's fields and the attributes of its node that are not read.
void reportPresetAttributes(ObservedWalk& walk, const pugi::xml_node& node, const PresetData& data);
// The nodes the container format is read from, and every child of the preset
// or the container that is passed over (Streams are reported by the stream reader).
void reportContainer(ObservedWalk& walk, const pugi::xml_node& preset, const pugi::xml_node& container,
                     const pugi::xml_node& format);
// The node the presets come from, and later top-level PresetCollections.
void reportTopLevel(ObservedWalk& walk, const pugi::xml_document& document, const pugi::xml_node& list);

// The container format name, as parseMediaFormat reads it.
void reportMediaFormat(ObservedWalk& walk, const pugi::xml_node& format, std::string_view text, int32_t stored);

}  // namespace Varnix
