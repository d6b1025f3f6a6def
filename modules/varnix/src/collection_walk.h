// The loader's walk over a parsed document, written once for both ways of
// walking it (load_walk.h): varnix.cpp instantiates it unobserved for the
// exported load, observed/observed_load.cpp observed for tools.
#pragma once

#include <cstdint>
#include <cstring>
#include <pugixml.hpp>

#include "dictionary_writer.h"
#include "first_byte_index.h"
#include "varnix_shared/document_names.h"
#include "integer_text.h"
#include "varnix/kestrin/make_object.h"
#include "varnix/kestrin/object_ptr.h"
#include "load_walk.h"
#include "name_parsing.h"
#include "preset_object.h"
#include "collection_object.h"
#include "record_text.h"
#include "stream_reader.h"
#include "varnix/names.h"

namespace Varnix {


template <class Walk>
PresetCollectionData readHeader(const pugi::xml_node& header, Walk& walk) noexcept(!Walk::observed) {
    PresetCollectionData data;
    copyTextField(data.version, header.attribute(kHeaderAttributeNames[VERSION]).value());
    copyTextField(data.categories, header.attribute(kHeaderAttributeNames[CATEGORIES]).value());
    data.defaultPreset = parseDefaultPreset(header.attribute(kHeaderAttributeNames[DEFAULT_PRESET]).value());
    copyTextField(data.defaultCategory, header.attribute(kHeaderAttributeNames[DEFAULT_CATEGORY]).value());
    walk.headerRead(header, data);
    return data;
}

// The value of each one's first occurrence, or the empty text, as attribute(name).value()
// gives it, gathered in one walk over the node's attributes instead of one per name.
// The first byte of an attribute's name leads to the only names it can be.
inline void findPresetAttributes(const pugi::xml_node& node, const char* (&values)[PRESET_ATTRIBUTE_COUNT]) noexcept {
    static constexpr FirstByteIndex<PRESET_ATTRIBUTE_COUNT> names(kPresetAttributeNames,
                                                                  [](const char* name) { return name; });
    bool found[PRESET_ATTRIBUTE_COUNT] = {};
    for (const char*& value : values) value = "";
    for (pugi::xml_attribute attribute = node.first_attribute(); attribute; attribute = attribute.next_attribute()) {
        const char* name = attribute.name();
        for (unsigned entry = names.first[static_cast<unsigned char>(name[0])]; entry != 0; entry = names.next[entry - 1]) {
            const unsigned i = entry - 1;
            if (std::strcmp(name, kPresetAttributeNames[i]) != 0) continue;
            if (!found[i]) values[i] = attribute.value();
            found[i] = true;
            break;  // the names differ
        }
    }
}

// Writes every byte of the record: each text field is filled to its end with the
// text and zero bytes, and streamFlags starts at 0 for readStreams to set bits in.
template <class Walk>
void readPresetAttributes(const pugi::xml_node& node, PresetData& data, Walk& walk) noexcept(!Walk::observed) {
    const char* values[PRESET_ATTRIBUTE_COUNT];
    findPresetAttributes(node, values);
    copyTextField(data.category, values[CATEGORY]);
    copyTextField(data.name, values[NAME]);
    copyTextField(data.desc, values[DESC]);
    copyTextField(data.extension, values[EXTENSION]);
    copyTextField(data.id, values[ID]);
    data.streamFlags = 0;
    data.rank = parseRank(values[RANK]);
    walk.presetAttributesRead(node, data);
}

// The first Container's first MediaFormat; no item when either is missing.
template <class Walk>
void readContainerFormat(const pugi::xml_node& node, Kestrin::IDictionary* containerParams, Walk& walk) {
    const pugi::xml_node container = node.child(kContainerElement);
    const pugi::xml_node mediaFormat = container.child(kMediaFormatElement);
    walk.containerFound(node, container, mediaFormat);
    if (!mediaFormat) return;
    // After a value that failed the load, the observed walk only reports the format.
    if constexpr (Walk::observed) {
        if (!walk.storing()) {
            const NameEntry<MediaFormatId>* entry = mediaFormatEntryFor(mediaFormat.child_value());
            walk.mediaFormatRead(mediaFormat, entry ? entry->id : FORMAT_NONE);
            return;
        }
    }
    const int32_t format = parseMediaFormat(mediaFormat.child_value());
    writeItem(containerParams, kContainerKeys[0].key, kContainerKeys[0].type, &format, sizeof format);
    walk.mediaFormatRead(mediaFormat, format);
}


// The record is assembled in place, in the preset that nobody else holds yet: the
// same bytes as a zeroed local record filled and copied in with setData, written once.
template <class Walk>
void readPreset(const pugi::xml_node& node, CPresetCollection& collection, Walk& walk) {
    Kestrin::CObjectPtr<CPreset> preset = Kestrin::makeObject<CPreset>(CPreset::RecordWrittenByLoader{});
    PresetData& data = *preset->getData();
    readPresetAttributes(node, data, walk);
    const CPreset::Dictionaries dictionaries = preset->dictionaries();
    readContainerFormat(node, dictionaries.container, walk);
    readStreams(node, data, dictionaries.audio, dictionaries.video, walk);

    collection.takePreset(preset);
}

template <class Walk>
Kestrin::CObjectPtr<CPresetCollection> buildCollection(const pugi::xml_document& document, Walk& walk) {
    Kestrin::CObjectPtr<CPresetCollection> collection = Kestrin::makeObject<CPresetCollection>();

    const PresetCollectionData header = readHeader(document.select_node(kCollectionPath).node(), walk);
    collection->setData(&header);

    // Any kind of top-level node named PresetCollection holds the presets; it is the
    // header element except when a processing instruction of that name comes first.
    const pugi::xml_node list = document.child(kCollectionElement);
    walk.presetListFound(document, list);
    int32_t index = 0;
    for (pugi::xml_node node = list.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_comment) continue;
        walk.presetStarted(index, node);
        readPreset(node, *collection, walk);
        walk.presetFinished(index);
        ++index;
    }
    return collection;
}

}  // namespace Varnix
