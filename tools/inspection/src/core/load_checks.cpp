/*
 * Turns the steps of a collection load, told through callbacks, into findings, an outline of the
 * presets and, when asked, a list of value spans. documentParsed must come first: it fills the
 * text and the source map that later ranges are taken from. The header, preset, container and
 * stream callbacks leave their node in a member, and the reports on skipped nodes compare a node's
 * parent with these to choose their words, so the callbacks must follow the load's own order.
 * valueRead checks the values as they are read, and loadEnded closes the collection-wide checks.
 * The node members are handles into the parsed document and hold only while it lives.
 */
#include "core/load_checks.h"

#include <cstring>

#include "ascii_text.h"
#include "checks/document/encoding_checks.h"
#include "scanners/entity_references.h"
#include "checks/preset/intended_kind.h"
#include "checks/name_suggestion.h"
#include "placement/place_markers.h"
#include "varnix_text/terminal_text.h"
#include "scanners/tag_scan.h"
#include "scanners/utf8_copy.h"
#include "checks/value/value_checks.h"
#include "checks/value/value_text_checks.h"
#include "varnix_inspection/value_display.h"
#include "varnix_observed/load_model.h"

namespace Varnix::Inspection {
namespace {

std::vector<std::string_view> namesOf(NameList list) {
    return std::vector<std::string_view>(list.names, list.names + list.count);
}

std::vector<std::string_view> parameterNames(StreamKind kind) {
    std::vector<std::string_view> names;
    const ParameterList parameters = parametersOf(kind);
    for (const StreamParameter* parameter = parameters.begin; parameter != parameters.end; ++parameter) {
        names.emplace_back(parameter->key);
    }
    return names;
}

bool isParameterOf(StreamKind kind, std::string_view name) {
    for (const std::string_view key : parameterNames(kind)) {
        if (key == name) return true;
    }
    return false;
}

// Any kind but Video, None included, gives the audio word. The result is used as a C string, so
// both words must end in a zero.
const char* kindWord(StreamKind kind) {
    return kind == StreamKind::Video ? kVideoTypeWord.data() : kAudioTypeWord.data();
}

StreamKind otherKind(StreamKind kind) {
    return kind == StreamKind::Video ? StreamKind::Audio : StreamKind::Video;
}

pugi::xml_node firstElementIn(const pugi::xml_node& node) {
    for (pugi::xml_node each = node.first_child(); each; each = each.next_sibling()) {
        if (each.type() == pugi::node_element) return each;
    }
    return {};
}

// `range` with the rest of its line when nothing else stands on it: removing the
// range then leaves no empty line.
TextRange withItsLine(std::string_view text, TextRange range) {
    // For two blanks, five letters and a newline with the range 2 to 7, begin goes back to 0 and
    // the newline at 7 is taken in, which gives 0 to 8. Other text on the line, or a last line
    // without a newline, gives the range back unchanged.
    std::size_t begin = range.begin, end = range.end;
    while (begin > 0 && (text[begin - 1] == ' ' || text[begin - 1] == '\t')) --begin;
    while (end < text.size() && (text[end] == ' ' || text[end] == '\t')) ++end;
    if (begin > 0 && text[begin - 1] != '\n') return range;
    // A carriage return counts only with a newline after it; alone, it leads to the unchanged
    // range.
    if (end < text.size() && text[end] == '\r') ++end;
    if (end < text.size() && text[end] == '\n') return {begin, end + 1};
    return range;
}

// Declarations that link the schema to the document, the usual way editors find it.
bool isSchemaLink(std::string_view name) {
    return name == "xmlns" || name.substr(0, 6) == "xmlns:" || name.substr(0, 4) == "xsi:";
}

// What the host gets, shown as the text report shows a dictionary item.
std::string hostValueOf(const ValueRead& value) {
    Parameter item;
    item.key = value.key;
    if (value.kind == ValueKind::RecordText || value.kind == ValueKind::Text) {
        item.type = Kestrin::ItemType::String;
        item.bytes = std::string(value.storedText);
    } else {
        // The integers go in as raw bytes in the machine's own order, four for each: the two of a
        // pair make a Rational item of 8 bytes.
        item.type = value.kind == ValueKind::IntegerPair ? Kestrin::ItemType::Rational : Kestrin::ItemType::Binary;
        item.bytes.assign(reinterpret_cast<const char*>(value.values), value.valueCount * sizeof(int32_t));
    }
    return item.key + " " + displayValue(item);
}

// Takes up the hash where the last call left it, so the parts of a value are chained, and another
// order of calls gives another digest.
void mixInto(std::uint64_t& hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t at = 0; at < size; ++at) {
        hash ^= bytes[at];
        hash *= 0x100000001B3ull;  // FNV-1a, 64 bits
    }
}

// What the host gets for a value, as a number: its key, whether it is stored,
// the integers and the text stored.
std::uint64_t digestOf(const ValueRead& value, bool streamSelected) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    // The key goes in with its terminating zero, which marks where it ends, so the bytes after it
    // cannot pass for a longer key. The place in the document is not mixed in.
    mixInto(hash, value.key, std::strlen(value.key) + 1);
    const unsigned char state[] = {static_cast<unsigned char>(value.stored), static_cast<unsigned char>(streamSelected)};
    mixInto(hash, state, sizeof state);
    if (value.values) mixInto(hash, value.values, value.valueCount * sizeof *value.values);
    mixInto(hash, value.storedText.data(), value.storedText.size());
    return hash;
}

}  // namespace

// findings and map are built on members of the result, which must outlive this object. The map
// made here is replaced by documentParsed once the text is known.
LoadChecks::LoadChecks(std::string_view documentBytes, Inspection& result, CollectionFacts& collectionFacts,
                       bool valueSpans, bool valueTexts)
    : bytes(documentBytes), inspection(result), facts(collectionFacts), keepValueSpans(valueSpans),
      keepValueTexts(valueTexts), findings(result.findings), map(result.text) {}

// Gives a marker that carries the offset; finishFindings renders the markers after the load. It
// does so in a finding's message alone, so a marker must not go into a fix's title or the note of
// a related place.
std::string LoadChecks::where(std::size_t offset) const { return placeMarker(offset); }

std::string LoadChecks::describe(const pugi::xml_node& node) const {
    switch (node.type()) {
        case pugi::node_element:
            // The last element described is kept with its text, so naming it again does not build
            // the text again.
            if (node != describedElement) {
                elementDescription = "<" + Text::shortenedLine(node.name()) + ">";
                describedElement = node;
            }
            return elementDescription;
        case pugi::node_pcdata: return "text " + Text::quotedValue(node.value());
        case pugi::node_cdata: return "CDATA section " + Text::quotedValue(node.value());
        case pugi::node_pi: return "processing instruction <?" + Text::shortenedLine(node.name()) + "?>";
        case pugi::node_comment: return "comment";
        default: return "node";
    }
}

void LoadChecks::documentParsed(const pugi::xml_document& document, const pugi::xml_parse_result& result) {
    // The parser's offsets count bytes of its UTF-8 text, converted when the bytes are not UTF-8.
    inspection.text = utf8Copy(bytes, result.encoding);
    inspection.encoding = textEncoding(result.encoding);
    inspection.lines = LineIndex(inspection.text);
    // Built from the text just stored, since the nodes' offsets count in it. The text must not
    // change after this, or the ranges would point elsewhere.
    map = SourceMap(inspection.text);
    inspection.parsed = result.status == pugi::status_ok;
    documentElement = document.document_element();
    checkEncoding(bytes, result.encoding, inspection.text, findings);
    if (!inspection.parsed) {
        reportMalformed(result);
        return;
    }
    // Reached only when the document is well-formed. valueRead hands these names to
    // checkEntityReferences.
    for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_doctype) declaredEntityNames = declaredEntities(node.value());
    }
}

void LoadChecks::reportMalformed(const pugi::xml_parse_result& result) {
    if (result.status == pugi::status_out_of_memory) {
        // Not the document's fault: say what happened, not that the XML is malformed.
        findings.addLoadFailure("load-failed", {0, 0},
                                "the library ran out of memory while it parsed the document, so there is no outline");
        return;
    }
    inspection.parseFailure.description = result.description();
    inspection.parseFailure.offset = result.offset < 0 ? 0 : static_cast<std::size_t>(result.offset);
    // parseFailure keeps the parser's offset, with a negative one made 0. The finding's place is
    // also held within the text, so an offset past the end gives an empty range at the end.
    std::size_t at = std::min(inspection.parseFailure.offset, inspection.text.size());
    std::string message = std::string("the document is not well-formed XML: ") + result.description();
    if (result.status == pugi::status_end_element_mismatch) {
        // The parser's description names no tags, so the text is scanned for them. An end tag a
        // met while b is open moves the finding to that end tag, with the advice to close b first.
        // When the scan finds no pair, the parser's description and offset stay.
        if (const std::optional<TagMismatch> mismatch = firstTagMismatch(inspection.text)) {
            at = mismatch->endOffset;
            message = mismatch->startName.empty()
                          ? "the document is not well-formed XML: the end tag </" + Text::shortenedLine(mismatch->endName) +
                                "> closes no element"
                          : "the document is not well-formed XML: the end tag </" + Text::shortenedLine(mismatch->endName) +
                                "> does not match the start tag <" + Text::shortenedLine(mismatch->startName) + "> at " +
                                where(mismatch->startOffset) + " (close <" + Text::shortenedLine(mismatch->startName) +
                                "> first)";
        }
    }
    findings.addLoadFailure("malformed-xml", {at, at}, std::move(message));
}

void LoadChecks::headerFound(const pugi::xml_node& found) {
    header = found;
    // Without a header the document element stands in, so the facts hold a place either way.
    facts.headerRange = map.nodeRange(header ? header : documentElement);
    if (header) return;
    findings.add("no-collection", map.nodeRange(documentElement),
                 "the document element is " + describe(documentElement) +
                     ", not <PresetCollection>: the host gets an empty collection with an empty header");
}

void LoadChecks::presetListFound(const pugi::xml_node& found) {
    list = found;
    // An instruction has a name as an element has, so a search by name can meet it first.
    if (list.type() != pugi::node_pi) return;
    findings.add("instruction-collection", map.nodeRange(list),
                 "the processing instruction <?PresetCollection?> comes before the PresetCollection element: the "
                 "header is read from the element, but the presets from the instruction, which holds none, so the "
                 "collection has no presets");
}

void LoadChecks::presetStarted(int32_t index, const pugi::xml_node& node) {
    preset = node;
    container = pugi::xml_node();
    presetIndex = index;
    // The log grows while the load runs, so its size now is the index of the first record written
    // after this preset began.
    facts.presetLogStarts.push_back(inspection.log.size());
    // Only streams of the same preset can replace each other's values, so the record of what was
    // written starts empty for each preset.
    for (auto& written : writtenByEarlierStream) written.clear();
    const TextRange range = map.nodeRange(node);
    // A node of any type gets an entry, with empty texts and its own range for now; valueRead
    // fills in the name and id.
    inspection.presets.push_back({"", index, range, range, "", {}});
    if (node.type() != pugi::node_element) {
        // Removing it moves the later presets up by one: not when the default one is among them.
        std::optional<Fix> fix;
        // With default preset 3, stray text at index 1 gets no fix, as its removal would make 3
        // point at the next preset; stray text at index 5 gets one. A default equal to the index
        // gets none either.
        if (node.type() == pugi::node_pcdata && (!facts.hasDefaultPreset || facts.defaultPreset < index)) {
            fix = Fix{withItsLine(inspection.text, range), "", "remove the stray text"};
        }
        findings.add("empty-preset", range,
                     describe(node) + " becomes preset " + indexMarker(index) +
                         ", with empty texts, rank 0, no container format and no streams",
                     std::move(fix));
    } else if (std::string_view(node.name()) != "Preset") {
        findings.add("preset-element-name", range,
                     describe(node) + " is read as preset " + indexMarker(index) +
                         ": every child node of PresetCollection is a preset, whatever its name");
    }
}

void LoadChecks::containerFound(const pugi::xml_node& found, const pugi::xml_node& format) {
    container = found;
    // hash_value comes from the node's address and so tells one instruction from another. Those
    // noted here were taken for the container or its format, and nodeSkipped will not report them
    // again as having no text.
    if (found.type() == pugi::node_pi) shadowingInstructions.insert(found.hash_value());
    if (format.type() == pugi::node_pi) shadowingInstructions.insert(format.hash_value());
    // Told when the preset ends, unless a misnamed element inside explains it.
    if (found.type() == pugi::node_element && !format) containerWithoutFormat = found;
}

void LoadChecks::presetFinished(int32_t) {
    // Still set only when containerFound saw no format and reportMisnamed met no misnamed child
    // that explains it.
    if (!containerWithoutFormat) return;
    findings.add("ignored-container", map.nodeRange(containerWithoutFormat),
                 "<Container> holds no <MediaFormat>: the preset gets no container format");
    // Cleared so that the next preset does not report the same container again.
    containerWithoutFormat = pugi::xml_node();
}

StreamKind LoadChecks::kindToCheck(const pugi::xml_node& found, std::string_view type) {
    return intendedKind(found, type);
}

void LoadChecks::streamFound(const pugi::xml_node& found, const pugi::xml_attribute& type, StreamKind selected,
                             StreamKind checkedAs) {
    stream = found;
    streamKind = checkedAs;
    // Set before the early return below, since valueRead goes by it for values in this stream.
    // selected is the kind the type gives; checkedAs is the kind whose parameters the stream is
    // judged by.
    streamSelected = selected != StreamKind::None;
    if (found.type() != pugi::node_element) {
        findings.add("ignored-element", map.nodeRange(found),
                     describe(found) + " is read as a Stream without a type: it adds nothing");
        return;
    }
    const std::string_view text = type.value();
    const TextRange range = type ? map.attributeRange(found, type) : map.nodeRange(found);
    if (selected == StreamKind::None) {
        std::string why = !type          ? "Stream has no type attribute"
                          : text.empty() ? "Stream type is empty"
                                         : "Stream type " + Text::quotedValue(text) + " contains neither \"" +
                                               std::string(kAudioTypeWord) + "\" nor \"" + std::string(kVideoTypeWord) + "\"";
        const std::string lower = loweredAscii(text);
        std::optional<std::string> meant;
        if (lower.find(kAudioTypeWord) != std::string::npos || lower.find(kVideoTypeWord) != std::string::npos) {
            why += " (the test is case-sensitive: write them in lower case)";
            // Only a type that differs from one of the words in case alone gets a fix. A longer
            // text with the word inside gets the hint about case and nothing to replace it with.
            if (lower == kAudioTypeWord || lower == kVideoTypeWord) meant = lower;
        } else if (type) {
            meant = closestName(text, {kAudioTypeWord, kVideoTypeWord});
            why += didYouMean(meant);
        }
        std::optional<Fix> fix;
        const TextRange valueRange = type ? map.attributeValueRange(found, type) : range;
        // The fix writes over the source, so it is offered only where the source holds the type
        // just as it was parsed.
        if (meant && map.holdsExactly(valueRange, text)) fix = replacementFix(valueRange, *meant);
        findings.add("stream-type", range,
                     why + ": it selects no stream kind, sets no stream flag, and none of its parameters is stored "
                           "(they are checked as " + kindWord(checkedAs) + " parameters)",
                     fix);
    } else if (text != kindWord(selected)) {
        // The audio word is tested first, so a text with both words is read as Audio. A stream
        // read as Video cannot hold the audio word, and only this side needs the test.
        const bool both = selected == StreamKind::Audio && text.find(kVideoTypeWord) != std::string_view::npos;
        findings.add("loose-stream-type", range,
                     "Stream type " + Text::quotedValue(text) + " is read as " + kindWord(selected) +
                         (both ? ": it holds both words, and \"" + std::string(kAudioTypeWord) + "\" is tested first"
                               : ": the word is found inside the longer text"));
    }
}

void LoadChecks::valueRead(const ValueRead& value) {
    ValueSite site;
    // For an attribute the range is that of its value, for an element that of its content; for
    // another node, such as an instruction, it is the whole node.
    site.range = value.attribute ? map.attributeValueRange(value.node, value.attribute)
                 : value.node.type() == pugi::node_element ? map.valueRange(value.node)
                                                           : map.nodeRange(value.node);
    site.exact = map.holdsExactly(site.range, value.text);
    // streamSelected speaks only for values inside a stream, so one from the header or from the
    // preset itself counts as selected.
    site.streamSelected = value.stream == StreamKind::None || streamSelected;
    checkValue(value, site, findings);
    checkEntityReferences(value, site.range, inspection.text, declaredEntityNames, findings);
    checkSplitValue(value, map, inspection.text, findings);
    collection.valueRead(value, site.range, site.exact, findings);
    if (keepValueSpans) addValueSpan(value, site.range);
    // The last entry is the preset now being read, since presetStarted adds one each time. The
    // name kept is the stored text, but the id below is the text that was read.
    if (value.field == RecordField::Name && presetIndex >= 0 && !inspection.presets.empty()) {
        inspection.presets.back().name = std::string(value.storedText);
        inspection.presets.back().nameRange = site.range;
    }
    if (value.field == RecordField::Id && presetIndex >= 0 && !inspection.presets.empty()) {
        inspection.presets.back().id = std::string(value.text);
        inspection.presets.back().idRange = site.range;
    }
    if (value.field == RecordField::DefaultPreset) {
        facts.hasDefaultPreset = true;
        // A value that gave no integer counts as preset 0. presetStarted goes by this number
        // before it offers to remove stray text.
        facts.defaultPreset = value.valueCount ? value.values[0] : 0;
        facts.defaultPresetRange = site.range;
    }
    if (value.stream != StreamKind::None && value.stored) checkRepeatedAcrossStreams(value, site.range);
}

void LoadChecks::addValueSpan(const ValueRead& value, TextRange range) {
    // Right only while the header's fields stand together in RecordField, from Version to
    // DefaultCategory. A header value gets -1 in place of a preset index.
    const bool inHeader = value.field >= RecordField::Version && value.field <= RecordField::DefaultCategory;
    const std::uint64_t digest = digestOf(value, streamSelected);
    // A span without its text still carries the digest, and the cost of building the text is
    // saved.
    if (!keepValueTexts) {
        inspection.values.push_back({range, {}, inHeader ? -1 : presetIndex, digest});
        return;
    }
    // A value that is not stored has one of two reasons, and the stream's is tested first: its
    // Stream selects no kind, or else the load fails.
    std::string shown = value.stored ? hostValueOf(value)
                        : !streamSelected && value.stream != StreamKind::None
                            ? std::string(value.key) + ": not stored, its Stream selects no kind"
                            : std::string(value.key) + ": not stored, the load fails";
    inspection.values.push_back({range, std::move(shown), inHeader ? -1 : presetIndex, digest});
}

void LoadChecks::checkRepeatedAcrossStreams(const ValueRead& value, TextRange range) {
    // Audio and video have a dictionary each, so the same key in both is no repeat.
    auto& written = writtenByEarlierStream[value.stream == StreamKind::Video ? 1 : 0];
    const std::string_view key = value.key;
    auto earlier = written.begin();
    while (earlier != written.end() && earlier->first != key) ++earlier;
    if (earlier == written.end()) {
        written.emplace_back(key, range);
        return;
    }
    findings.add("repeated-parameter", range,
                 std::string(value.key) + " was already written by an earlier " + kindWord(value.stream) + " Stream (" +
                     where(earlier->second.begin) +
                     "): the dictionary keeps the later value, so the host sees the one of this line",
                 RelatedPlace{earlier->second, "the earlier " + std::string(value.key) + ", which this one replaces"});
    // The place moves on to this value, so a third write of the key points at the second and not
    // at the first.
    earlier->second = range;
}

void LoadChecks::reportShadowed(const pugi::xml_node& node, const pugi::xml_node& instruction) {
    // nodeSkipped may still meet this instruction as a parameter without text; noted here, it is
    // not reported there too.
    shadowingInstructions.insert(instruction.hash_value());
    const std::string head = describe(node) + " is not read: " + describe(instruction) + " at " +
                             where(map.nodeBegin(instruction)) + " has the same name and is found first, so ";
    const RelatedPlace readInstead{map.nodeRange(instruction), describe(instruction) + ", which is read instead"};
    // The parent tells what was lost: under the preset a Container, under the container a
    // MediaFormat, and otherwise a stream parameter.
    if (node.parent() == preset) {
        const pugi::xml_node format = firstElementIn(node);
        const std::string lost = format ? ", and the format " + Text::quotedValue(format.child_value()) + " is lost" : "";
        findings.add("lost-value", map.nodeRange(node), head + "the host gets no container format" + lost, readInstead);
    } else if (node.parent() == container) {
        findings.add("lost-value", map.nodeRange(node),
                     head + "the host gets MediaFormat 0 (none), and the format " + Text::quotedValue(node.child_value()) +
                         " is lost",
                     readInstead);
    } else {
        findings.add("lost-value", map.nodeRange(node),
                     head + "the host gets no " + Text::shortenedLine(node.name()) + ", and the value " + Text::quotedValue(node.child_value()) +
                         " is lost",
                     readInstead);
    }
}

void LoadChecks::reportRepeated(const pugi::xml_node& node, const pugi::xml_node& first) {
    // An instruction read first gives no value, so what the element holds is lost and not merely
    // repeated; that calls for another finding.
    if (first.type() == pugi::node_pi) {
        reportShadowed(node, first);
        return;
    }
    const std::string firstAt = where(map.nodeBegin(first));
    const RelatedPlace firstRead{map.nodeRange(first), "the first " + describe(first) + ", which is read"};
    if (node.parent() == preset || node.parent() == container) {
        findings.add("ignored-container", map.nodeRange(node),
                     "a second " + describe(node) + " is ignored: only the first, at " + firstAt + ", is read", firstRead);
        return;
    }
    findings.add("repeated-parameter", map.nodeRange(node),
                 Text::shortenedLine(node.name()) + " is repeated in this Stream: only the first, at " + firstAt +
                     ", is read; this one is ignored",
                 firstRead);
}

void LoadChecks::reportNotRead(const pugi::xml_node& node, NameList read) {
    const pugi::xml_node parent = node.parent();
    const TextRange range = map.nodeRange(node);
    if (node.type() == pugi::node_pi) {
        findings.add("ignored-instruction", range, describe(node) + " inside " + describe(parent) + " is passed over");
        return;
    }
    if (node.type() != pugi::node_element) {
        findings.add("ignored-element", range, describe(node) + " inside " + describe(parent) + " is not read");
        return;
    }
    if (parent == stream) {
        // Tested before any likeness to this kind's names is looked for, so a correct name in the
        // wrong kind of stream is not taken for a misspelling.
        if (isParameterOf(otherKind(streamKind), node.name())) {
            findings.add("ignored-parameter", range,
                         Text::shortenedLine(node.name()) + " is a parameter of " + kindWord(otherKind(streamKind)) +
                             " streams: it is ignored in this " + kindWord(streamKind) + " Stream");
            return;
        }
        const std::vector<std::string_view> own = parameterNames(streamKind);
        findings.add("ignored-parameter", range,
                     Text::shortenedLine(node.name()) + " is not a stream parameter: it is ignored" +
                         nameChoices(node.name(), own, (std::string(kindWord(streamKind)) + " parameters").c_str()));
        return;
    }
    // A near name is taken for a misspelling and gets the rename. Children of a Stream have
    // returned above, so they are offered names but no fix.
    if (const std::optional<std::string> meant = closestName(node.name(), namesOf(read))) {
        reportMisnamed(node, *meant);
        return;
    }
    std::string reads;
    for (std::size_t index = 0; index < read.count; ++index) {
        // Names A, B and C are joined as A, B and C; two names are joined by the word alone, and a
        // single one stands by itself.
        reads += (index == 0 ? " <" : index + 1 == read.count ? " and <" : ", <") + std::string(read.names[index]) + ">";
    }
    const std::string what = parent == container ? "a Container reads only" : "a preset reads";
    findings.add("ignored-element", range,
                 describe(node) + " is not read: " + what + reads + didYouMean(closestName(node.name(), namesOf(read))));
}

void LoadChecks::reportMisnamed(const pugi::xml_node& node, const std::string& meant) {
    // The misnamed child explains the missing format, so presetFinished must not report the
    // container as well.
    if (node.parent() == containerWithoutFormat) containerWithoutFormat = pugi::xml_node();
    const std::string_view name = node.name();
    const std::size_t begin = map.nodeBegin(node);
    std::optional<Fix> fix;
    const std::string title = "rename to <" + meant + ">";
    // Both tags renamed: from the start tag's name to the end tag's. None when the
    // tag is not where the parser's offset says.
    const bool named = begin < inspection.text.size() && inspection.text.compare(begin + 1, name.size(), name) == 0;
    const std::optional<std::size_t> end = named ? endTagOf(inspection.text, begin, name) : std::nullopt;
    if (end) {
        // The end tag's name begins 2 past its opening bracket. For an element Nam at offset 0
        // with one character inside, nameEnd is 4, *end is 6 and closeName is 8: the fix covers 1
        // to 11 and keeps the four characters between the names.
        const std::size_t nameEnd = begin + 1 + name.size(), closeName = *end + 2;
        fix = Fix{{begin + 1, closeName + name.size()},
                  meant + inspection.text.substr(nameEnd, closeName - nameEnd) + meant, title};
    } else if (named && !node.first_child()) {
        // With neither an end tag nor children the element is taken to close itself, so there is
        // one name to replace.
        fix = Fix{{begin + 1, begin + 1 + name.size()}, meant, title};
    }
    findings.add("misnamed-element", map.nodeRange(node),
                 describe(node) + " is not read, and what it holds is lost" +
                     (equalsIgnoringAsciiCase(name, meant) ? ": element names are case-sensitive" : "") + didYouMean(meant),
                 std::move(fix));
}

// first matters only for LaterCollection and Repeated, and read only for NotRead.
void LoadChecks::nodeSkipped(const pugi::xml_node& node, Skip why, const pugi::xml_node& first, NameList read) {
    switch (why) {
        case Skip::LaterCollection:
            findings.add("ignored-element", map.nodeRange(node),
                         "a second " + describe(node) + " is not read: only the first, at " +
                             where(map.nodeBegin(first)) + ", is read",
                         RelatedPlace{map.nodeRange(first), "the first " + describe(first) + ", which is read"});
            return;
        case Skip::Repeated: reportRepeated(node, first); return;
        case Skip::NoText:
            if (node.type() == pugi::node_pi) {
                // The insertion succeeds only for an instruction not noted before, so one already
                // told as shadowing an element is passed over here.
                if (shadowingInstructions.insert(node.hash_value()).second) {
                    findings.add("ignored-element", map.nodeRange(node),
                                 describe(node) + " is taken for the " + Text::shortenedLine(node.name()) +
                                     " parameter, but has no text: no item is written");
                }
                return;
            }
            findings.add("ignored-parameter", map.nodeRange(node),
                         Text::shortenedLine(node.name()) + " holds no text: it is ignored and no item is written");
            return;
        case Skip::NotRead: reportNotRead(node, read); return;
    }
}

void LoadChecks::attributeSkipped(const pugi::xml_node& owner, const pugi::xml_attribute& attribute, Skip why,
                                  const pugi::xml_attribute& first, NameList read) {
    const TextRange range = map.attributeRange(owner, attribute);
    const std::string name = attribute.name();
    if (why == Skip::Repeated) {
        const TextRange firstRange = map.attributeRange(owner, first);
        findings.add("repeated-parameter", range,
                     "attribute " + Text::shortenedLine(name) + " of " + describe(owner) + " is repeated: only the first, at " +
                         where(firstRange.begin) + ", counts",
                     RelatedPlace{firstRange, "the first " + Text::shortenedLine(name) + ", which counts"});
        return;
    }
    // Passed over on the header alone; on another element the same names are reported like other
    // unread attributes.
    if (owner == header && isSchemaLink(name)) return;
    const std::optional<std::string> meant = closestName(name, namesOf(read));
    // When the owner already has the attribute meant, a rename would only make a repeated one, so
    // the plain finding below is given instead.
    if (meant && !owner.attribute(meant->c_str())) {
        // The fix renames the attribute and keeps its value as written, when the range is the attribute's.
        std::optional<Fix> fix;
        if (inspection.text.compare(range.begin, name.size(), name) == 0) {
            // The range covers name, equals sign and quoted value. For a name of 3 characters in a
            // range of 7, the last 4 are kept behind the new name.
            fix = Fix{range,
                      *meant + inspection.text.substr(range.begin + name.size(), range.end - range.begin - name.size()),
                      "rename to " + *meant};
        }
        findings.add("misnamed-attribute", range,
                     "attribute " + Text::shortenedLine(name) + " of " + describe(owner) +
                         " is not read, and its value is lost" +
                         (equalsIgnoringAsciiCase(name, *meant) ? ": attribute names are case-sensitive" : "") +
                         didYouMean(meant),
                     std::move(fix));
        return;
    }
    findings.add("ignored-attribute", range,
                 "attribute " + Text::shortenedLine(name) + " of " + describe(owner) + " is not read" +
                     nameChoices(name, namesOf(read), "attributes read here"));
}

void LoadChecks::loadEnded(int32_t result, const char* failure) {
    if (!inspection.parsed) return;
    // Runs for a failed load too, ahead of the return below, as it is handed the findings and no
    // node.
    collection.finish(findings);
    // A load that failed without saying why was stopped by an exception, after
    // the document was gone: its nodes may no longer be looked at.
    if (result != 0 && !failure) return;
    // finishedInspection runs checkAcrossPresets only when this is set. A load that failed with a
    // stated reason gets here as well.
    facts.walked = true;
    // Presets exist only when the list is an element with children.
    facts.listEnd = inspection.presets.empty() ? inspection.text.size() : map.endTagBegin(list);
}

}  // namespace Varnix::Inspection
