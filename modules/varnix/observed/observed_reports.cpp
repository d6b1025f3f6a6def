// The observed walk's reports of the header, the presets' attributes, the
// container and the nodes the loader passes over.
#include <cstring>
#include <iterator>
#include <string_view>

#include "collection_walk.h"
#include "varnix_shared/document_names.h"
#include "name_parsing.h"
#include "observed_walk.h"

namespace Varnix {

// The most names an element is read for: the preset's attributes.
constexpr std::size_t kMostNamesRead = PRESET_ATTRIBUTE_COUNT;
static_assert(HEADER_ATTRIBUTE_COUNT <= kMostNamesRead, "the header reads more names than a preset");

// In document order, the first attribute of a name the loader reads is the one
// attribute(name) finds; each later one of that name is a repeat.
void reportSkippedAttributes(ObservedWalk& walk, const pugi::xml_node& owner, const char* const* read,
                             std::size_t readCount) {
    pugi::xml_attribute firsts[kMostNamesRead];
    const NameList names{read, readCount};
    for (pugi::xml_attribute attribute = owner.first_attribute(); attribute; attribute = attribute.next_attribute()) {
        std::size_t index = 0;
        while (index < readCount && std::strcmp(attribute.name(), read[index]) != 0) ++index;
        if (index == readCount) {
            walk.observer.attributeSkipped(owner, attribute, Skip::NotRead, {}, names);
        } else if (!firsts[index]) {
            firsts[index] = attribute;
        } else {
            walk.observer.attributeSkipped(owner, attribute, Skip::Repeated, firsts[index], names);
        }
    }
}

namespace {

void reportRecordText(ObservedWalk& walk, const char* key, RecordField field, const pugi::xml_node& owner,
                      const pugi::xml_attribute& attribute, const char* storedField);
void reportRecordNumber(ObservedWalk& walk, const char* key, RecordField field, const pugi::xml_node& owner,
                        const pugi::xml_attribute& attribute, const IntegerScan& scan, int base, int32_t stored);

}  // namespace

void ObservedWalk::headerRead(const pugi::xml_node& header, const PresetCollectionData& data) {
    observer.headerFound(header);
    const char* const fields[] = {data.version, data.categories, nullptr, data.defaultCategory};
    constexpr RecordField kFields[] = {RecordField::Version, RecordField::Categories, RecordField::DefaultPreset,
                                       RecordField::DefaultCategory};
    for (int i = 0; i < HEADER_ATTRIBUTE_COUNT; ++i) {
        const pugi::xml_attribute attribute = header.attribute(kHeaderAttributeNames[i]);
        if (fields[i]) reportRecordText(*this, kHeaderAttributeNames[i], kFields[i], header, attribute, fields[i]);
    }
    const pugi::xml_attribute defaultPreset = header.attribute(kHeaderAttributeNames[DEFAULT_PRESET]);
    int base = 10;
    const IntegerScan scan = scanDefaultPreset(defaultPreset.value(), base);
    reportRecordNumber(*this, kHeaderAttributeNames[DEFAULT_PRESET], RecordField::DefaultPreset, header,
                       defaultPreset, scan, base, data.defaultPreset);
    reportSkippedAttributes(*this, header, kHeaderAttributeNames, HEADER_ATTRIBUTE_COUNT);
}

void ObservedWalk::presetAttributesRead(const pugi::xml_node& node, const PresetData& data) {
    reportSkippedAttributes(*this, node, kPresetAttributeNames, PRESET_ATTRIBUTE_COUNT);
    const char* const fields[PRESET_ATTRIBUTE_COUNT] = {data.category, data.name, data.desc,
                                                       data.extension, data.id, nullptr};
    constexpr RecordField kFields[PRESET_ATTRIBUTE_COUNT] = {RecordField::Category, RecordField::Name,
                                                             RecordField::Desc,     RecordField::Extension,
                                                             RecordField::Id,       RecordField::Rank};
    for (int i = 0; i < PRESET_ATTRIBUTE_COUNT; ++i) {
        const pugi::xml_attribute attribute = node.attribute(kPresetAttributeNames[i]);
        if (fields[i]) reportRecordText(*this, kPresetAttributeNames[i], kFields[i], node, attribute, fields[i]);
    }
    const pugi::xml_attribute rank = node.attribute(kPresetAttributeNames[RANK]);
    reportRecordNumber(*this, kPresetAttributeNames[RANK], RecordField::Rank, node, rank, scanRank(rank.value()), 10,
                       data.rank);
}

// What of the container the loader passes over, and every child of the preset
// that is neither its first Container nor a Stream.
void ObservedWalk::containerFound(const pugi::xml_node& preset, const pugi::xml_node& container,
                                  const pugi::xml_node& format) {
    observer.containerFound(container, format);
    for (pugi::xml_node child = preset.first_child(); child; child = child.next_sibling()) {
        if (child == container || child.type() == pugi::node_comment || hasName(child, kStreamElement)) continue;
        observer.nodeSkipped(child, hasName(child, kContainerElement) ? Skip::Repeated : Skip::NotRead, container,
                                  NameList{kPresetChildren, std::size(kPresetChildren)});
    }
    if (!container) return;
    reportSkippedAttributes(*this, container, nullptr, 0);
    for (pugi::xml_node child = container.first_child(); child; child = child.next_sibling()) {
        if (child == format || child.type() == pugi::node_comment) continue;
        observer.nodeSkipped(child, hasName(child, kMediaFormatElement) ? Skip::Repeated : Skip::NotRead, format,
                                  NameList{kContainerChildren, std::size(kContainerChildren)});
    }
    if (format) reportSkippedAttributes(*this, format, nullptr, 0);
}

// Every later top-level node named PresetCollection is passed over.
void ObservedWalk::presetListFound(const pugi::xml_document& document, const pugi::xml_node& list) {
    observer.presetListFound(list);
    const pugi::xml_node header = document.select_node(kCollectionPath).node();
    for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
        if (node == list || node == header || !hasName(node, kCollectionElement)) continue;
        observer.nodeSkipped(node, Skip::LaterCollection, header ? header : list, {});
    }
}

namespace {

// What every value read from a record attribute starts with.
ValueRead recordValue(const char* key, RecordField field, ValueKind kind, const pugi::xml_node& owner,
                      const pugi::xml_attribute& attribute) {
    ValueRead value;
    value.key = key;
    value.field = field;
    value.kind = kind;
    value.node = owner;
    value.attribute = attribute;
    value.text = attribute.value();
    return value;
}

void reportRecordText(ObservedWalk& walk, const char* key, RecordField field, const pugi::xml_node& owner,
                      const pugi::xml_attribute& attribute, const char* storedField) {
    if (!attribute) return;
    ValueRead value = recordValue(key, field, ValueKind::RecordText, owner, attribute);
    value.storedText = storedField;
    value.stored = walk.storing();
    walk.observer.valueRead(value);
}

void reportRecordNumber(ObservedWalk& walk, const char* key, RecordField field, const pugi::xml_node& owner,
                        const pugi::xml_attribute& attribute, const IntegerScan& scan, int base, int32_t stored) {
    if (!attribute) return;
    ValueRead value = recordValue(key, field, ValueKind::RecordNumber, owner, attribute);
    NumberPiece piece;
    piece.length = value.text.size();
    piece.base = base;
    piece.scan = scan;
    value.pieces = &piece;
    value.pieceCount = 1;
    value.values = &stored;
    value.valueCount = 1;
    value.stored = walk.storing();
    walk.observer.valueRead(value);
}

}  // namespace

void ObservedWalk::mediaFormatRead(const pugi::xml_node& format, int32_t stored) {
    const std::string_view text = format.child_value();
    ValueRead value;
    value.key = kMediaFormatElement;
    value.kind = ValueKind::Name;
    value.table = NameTable::MediaFormat;
    value.node = format;
    value.text = text;
    const NameEntry<MediaFormatId>* entry = mediaFormatEntryFor(text);
    value.matchedName = entry ? entry->name : nullptr;
    value.values = &stored;
    value.valueCount = 1;
    value.stored = storing();
    observer.valueRead(value);
}

}  // namespace Varnix
