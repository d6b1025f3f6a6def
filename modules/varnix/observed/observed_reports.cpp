// The observed walk's reports of the header, the presets' attributes, the
// container and the nodes the loader passes over.
#include <cstring>
#include <iterator>
#include <string_view>
#include <unordered_map>

#include "collection_walk.h"
#include "document_names.h"
#include "names.h"
#include "observed_walk.h"

namespace Varnix {

// The first attribute of `owner` named as `attribute` is: attribute(name) finds it.
// A short list is searched from its start; a long one through a table built once.
class FirstOfName {
public:
    explicit FirstOfName(const pugi::xml_node& element) : owner(element) {
        std::size_t count = 0;
        for (pugi::xml_attribute each = owner.first_attribute(); each && count <= kShort; each = each.next_attribute()) {
            ++count;
        }
        if (count > kShort) {
            for (pugi::xml_attribute each = owner.first_attribute(); each; each = each.next_attribute()) {
                table.emplace(each.name(), each);
            }
        }
    }
    pugi::xml_attribute operator()(const pugi::xml_attribute& attribute) const {
        if (table.empty()) return owner.attribute(attribute.name());
        return table.find(attribute.name())->second;
    }

private:
    static constexpr std::size_t kShort = 16;
    pugi::xml_node owner;
    std::unordered_map<std::string_view, pugi::xml_attribute> table;  // emplace keeps the first
};

void reportSkippedAttributes(ObservedWalk& walk, const pugi::xml_node& owner, const char* const* read,
                             std::size_t readCount) {
    if (!owner.first_attribute()) return;
    const FirstOfName firstOfName(owner);
    for (pugi::xml_attribute attribute = owner.first_attribute(); attribute; attribute = attribute.next_attribute()) {
        bool isRead = false;
        for (std::size_t i = 0; i < readCount && !isRead; ++i) isRead = std::strcmp(attribute.name(), read[i]) == 0;
        const NameList names{read, readCount};
        if (!isRead) {
            walk.observer.attributeSkipped(owner, attribute, Skip::NotRead, firstOfName(attribute), names);
            continue;
        }
        const pugi::xml_attribute first = firstOfName(attribute);
        if (first != attribute) walk.observer.attributeSkipped(owner, attribute, Skip::Repeated, first, names);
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
