/*
 * Turns the events of one load into the inspection's text, outline, hover values and findings, and
 * hands each event to the checks of its scope. documentParsed has to come first, because it sets
 * the text and the map that later events take their ranges from. Until presetStarted sets
 * presetIndex, values are placed in the header's part; after that they are placed in the part of
 * the latest preset. loadEnded closes the facts that the checks across presets start from.
 */
#include "core/load_router.h"

#include "checks/document/document_checks.h"
#include "checks/document/parse_checks.h"
#include "checks/header/header_checks.h"
#include "checks/preset/comment_checks.h"
#include "checks/preset/intended_kind.h"
#include "checks/value/value_checks.h"
#include "checks/value/value_text_checks.h"
#include "core/value_spans.h"
#include "scanners/entity_references.h"
#include "scanners/utf8_copy.h"

namespace Varnix::Inspection {
namespace {

// The preset the loader reads from `node` on: comments are no presets.
pugi::xml_node presetFrom(pugi::xml_node node) {
    while (node && node.type() == pugi::node_comment) node = node.next_sibling();
    // Null when nothing but comments follows; the callers then fall back to the whole text or the
    // list's end tag.
    return node;
}

}  // namespace

LoadRouter::LoadRouter(std::string_view documentBytes, Inspection& result, CollectionFacts& collectionFacts,
                       bool valueSpans, bool valueTexts)
    : bytes(documentBytes), inspection(result), facts(collectionFacts), keepValueSpans(valueSpans),
      keepValueTexts(valueTexts), findings(result.findings) {}

void LoadRouter::documentParsed(const pugi::xml_document& parsed, const pugi::xml_parse_result& result) {
    // The parser's offsets count bytes of its UTF-8 text, converted when the bytes are not UTF-8.
    inspection.text = utf8Copy(bytes, result.encoding);
    inspection.encoding = textEncoding(result.encoding);
    inspection.lines = LineIndex(inspection.text);
    map.reset(TextPart(inspection.text));
    // With a null node there is no first preset, so the header's part is the whole text until
    // headerFound narrows it.
    enterHeader({});
    inspection.parsed = result.status == pugi::status_ok;
    // This copies a node handle, not the tree, so it is usable only while the load keeps its
    // document.
    document = parsed;
    documentElement = parsed.document_element();
    checkDocumentBytes(bytes, result.encoding, inspection.text, findings);
    // The byte checks above run for a broken document too, while everything below needs a complete
    // tree.
    if (!inspection.parsed) {
        checkParseFailure(result, inspection, findings);
        return;
    }
    for (pugi::xml_node node = parsed.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_doctype) declaredEntityNames = declaredEntities(node.value());
    }
}

void LoadRouter::enterHeader(const pugi::xml_node& presets) {
    const pugi::xml_node first = presetFrom(presets.first_child());
    // The cut runs from the first preset to the list's end tag: with a first preset at byte 120
    // and the end tag at 900, the header keeps what lies before 120 and from 900 on.
    headerText = first ? TextPart::around(inspection.text, {map.firstByte(first), map.endTagBegin(presets)})
                       : TextPart(inspection.text);
    headerMap.reset(headerText);
}

void LoadRouter::enterPreset(const pugi::xml_node& node) {
    const pugi::xml_node next = presetFrom(node.next_sibling());
    // Comments between two presets fall to the earlier one. With presets at 100 and 250 and the
    // end tag at 400, the parts are 100 to 250 and 250 to 400. The last preset needs `list`, so
    // presetListFound must have run.
    presetText = TextPart(inspection.text, {map.firstByte(node), next ? map.firstByte(next) : map.endTagBegin(list)});
    presetMap.reset(presetText);
}

// The header's element holds the presets, unless the list turns out to be another node.
void LoadRouter::headerFound(const pugi::xml_node& found) {
    headerElement = found;
    enterHeader(found);
    presetChecks.headerFound(found, header);
    // A missing header gives a null node, and the range then falls back to the root element.
    facts.headerRange = map.nodeRange(found ? found : documentElement);
    checkCollectionElement(found, documentElement, header);
}

void LoadRouter::presetListFound(const pugi::xml_node& found) {
    list = found;
    if (list != headerElement) enterHeader(list);
    checkPresetList(list, header);
    checkHeaderComments(document, list, header);
}

void LoadRouter::presetStarted(int32_t index, const pugi::xml_node& node) {
    presetIndex = index;
    // Log records from this position on were added after the preset began.
    facts.presetLogStarts.push_back(inspection.log.size());
    const TextRange range = map.nodeRange(node);
    // Name and id start empty with provisional ranges; addToOutline overwrites them when their
    // values are read.
    inspection.presets.push_back({"", index, range, range, "", {range.begin, range.begin}});
    // The part must be switched before the two checks below, which work on `preset`.
    enterPreset(node);
    presetChecks.presetStarted(index, node, preset, facts);
    checkPresetComments(node, preset);
}

void LoadRouter::containerFound(const pugi::xml_node& found, const pugi::xml_node& format) {
    presetChecks.containerFound(found, format);
}

void LoadRouter::presetFinished(int32_t) { presetChecks.presetFinished(); }

StreamKind LoadRouter::kindToCheck(const pugi::xml_node& found, std::string_view type) {
    return intendedKind(found, type);
}

void LoadRouter::streamFound(const pugi::xml_node& found, const pugi::xml_attribute& type, StreamKind selected,
                             StreamKind checkedAs) {
    // Kept for the values that follow, since valueRead is not told whether their Stream selected a
    // kind.
    streamSelected = selected != StreamKind::None;
    presetChecks.streamFound(found, type, selected, checkedAs);
}

void LoadRouter::valueRead(const ValueRead& value) {
    const PartContext& part = current();
    ValueSite site;
    // The range is the attribute's value, the element's content, or the node itself when the value
    // comes from a node that is no element.
    site.range = value.attribute ? part.map.attributeValueRange(value.node, value.attribute)
                 : value.node.type() == pugi::node_element ? part.map.valueRange(value.node)
                                                           : part.map.nodeRange(value.node);
    site.exact = part.map.holdsExactly(site.range, value.text);
    // streamSelected keeps the state of the last Stream, even into the next preset, so values
    // outside a Stream must not depend on it.
    site.streamSelected = value.stream == StreamKind::None || streamSelected;
    checkValue(value, site, findings);
    checkEntityReferences(value, site.range, part, declaredEntityNames);
    checkLessThan(value, site.range, part);
    checkSplitValue(value, part);
    collection.valueRead(value, site.range, site.exact, findings);
    if (keepValueSpans) {
        // This relies on the header's fields standing together in RecordField, from Version to
        // DefaultCategory; a field moved into or out of that run changes which values get index
        // -1.
        const bool inHeader = value.field >= RecordField::Version && value.field <= RecordField::DefaultCategory;
        inspection.values.push_back(
            valueSpanOf(value, site.range, inHeader ? -1 : presetIndex, streamSelected, keepValueTexts));
    }
    addToOutline(value, site.range);
    if (value.stream != StreamKind::None && value.stored) presetChecks.parameterStored(value, site.range);
}

void LoadRouter::addToOutline(const ValueRead& value, TextRange range) {
    // The entry to fill is the last one, pushed by presetStarted; the guards keep back() from
    // being called on an empty list.
    if (value.field == RecordField::Name && presetIndex >= 0 && !inspection.presets.empty()) {
        inspection.presets.back().name = std::string(value.storedText);
        inspection.presets.back().nameRange = range;
    }
    if (value.field == RecordField::Id && presetIndex >= 0 && !inspection.presets.empty()) {
        inspection.presets.back().id = std::string(value.text);
        inspection.presets.back().idRange = range;
    }
    if (value.field == RecordField::DefaultPreset) {
        facts.hasDefaultPreset = true;
        // Without a parsed integer the default is 0, which is also a possible index, so
        // hasDefaultPreset is what tells that the field was present.
        facts.defaultPreset = value.valueCount ? value.values[0] : 0;
        facts.defaultPresetRange = range;
    }
}

void LoadRouter::nodeSkipped(const pugi::xml_node& node, Skip why, const pugi::xml_node& first, NameList read) {
    presetChecks.nodeSkipped(node, why, first, read);
}

void LoadRouter::attributeSkipped(const pugi::xml_node& owner, const pugi::xml_attribute& attribute, Skip why,
                                  const pugi::xml_attribute& first, NameList read) {
    presetChecks.attributeSkipped(owner, attribute, why, first, read);
}

void LoadRouter::loadEnded(int32_t result, const char* failure) {
    if (!inspection.parsed) return;
    collection.finish(findings);
    // A load that failed without saying why was stopped by an exception, after
    // the document was gone: its nodes may no longer be looked at.
    if (result != 0 && !failure) return;
    // A load that failed with a stated reason gets here too, so the facts may cover only the
    // presets started before it stopped.
    facts.walked = true;
    // Presets exist only when the list is an element with children.
    facts.listEnd = inspection.presets.empty() ? inspection.text.size() : map.endTagBegin(list);
}

}  // namespace Varnix::Inspection
