/*
 * Parses a preset collection with pugixml and walks its nodes, gathering findings about content
 * that is ignored, repeated or read in an unexpected way. checkDocument turns the bytes into a
 * node tree and a UTF-8 text that gives the positions; a parse error ends the work there with a
 * described failure. Otherwise a CollectionChecker looks at the top level, then the presets, then
 * the header, which comes last because its default index is compared with the number of presets.
 * Checker and context add to the same CheckResult, whose findings are sorted by position at the
 * end.
 */
#include <algorithm>
#include <map>
#include <pugixml.hpp>

#include "check_context.h"
#include "document_checks.h"
#include "number_text.h"
#include "quoted_text.h"
#include "stream_checks.h"
#include "suggestion.h"
#include "utf8_copy.h"
#include "value_checks.h"

namespace Inspect {
namespace {

// checkAttributes reports names outside these lists as ignored, so an attribute the loader starts
// to read must be added here too.
const std::vector<std::string> kHeaderAttributes = {"version", "categories", "defaultPreset", "defaultCategory"};
const std::vector<std::string> kPresetAttributes = {"category", "name", "desc", "extension", "id", "rank"};

// Serves a single document: presetPositions and the id map grow during the walk, so a second call
// of check would count on from the first. The source and the result are held by reference and must
// outlive the checker.
class CollectionChecker {
public:
    CollectionChecker(const SourceText& source, CheckResult& checked)
        : context(source, checked.findings), result(checked) {}

    void check(const pugi::xml_document& document) {
        // This XPath matches elements alone, while child() below takes the first node of that
        // name, which may be a processing instruction. The two lookups stay separate because the
        // header is read from the one and the presets from the other.
        const pugi::xml_node header = document.select_node("/PresetCollection").node();
        checkTopLevel(document, header);
        const pugi::xml_node list = document.child("PresetCollection");
        for (pugi::xml_node node = list.first_child(); node; node = node.next_sibling()) {
            // A comment takes no index, but a text, a CDATA section or an instruction does. With a
            // comment, a stray text and a Preset element in the list, the text is preset 0 and the
            // element preset 1.
            if (node.type() == pugi::node_comment) continue;
            checkPresetNode(node);
        }
        if (header) checkHeader(header);
    }

private:
    void checkTopLevel(const pugi::xml_document& document, const pugi::xml_node& header) {
        if (!header) {
            // The root is not null here: pugixml fails the parse of a document without an element,
            // and checkDocument then returns before the walk.
            const pugi::xml_node root = document.document_element();
            context.report(context.positionOf(root), "no-collection",
                           "the document element is " + describeNode(root) +
                               ", not <PresetCollection>: the host gets an empty collection with an empty header");
        }
        const pugi::xml_node list = document.child("PresetCollection");
        if (list && list.type() == pugi::node_pi) {
            context.report(context.positionOf(list), "instruction-collection",
                           "the processing instruction <?PresetCollection?> comes before the PresetCollection "
                           "element: the header is read from the element, but the presets from the instruction, "
                           "which holds none, so the collection has no presets");
        }
        // With a null header, next_sibling gives a null node and the loop does not run. Siblings
        // match by name alone, so an instruction of the same name has to be passed over.
        for (pugi::xml_node other = header.next_sibling("PresetCollection"); other;
             other = other.next_sibling("PresetCollection")) {
            if (other.type() != pugi::node_element) continue;
            context.report(context.positionOf(other), "ignored-element",
                           "a second <PresetCollection> is not read: only the first, at " +
                               describePosition(context.positionOf(header)) + ", is read");
        }
    }

    void checkHeader(const pugi::xml_node& header) {
        context.checkAttributes(header, kHeaderAttributes);
        checkTextAttributes(header, {"version", "categories", "defaultCategory"});
        const pugi::xml_attribute defaultPreset = header.attribute("defaultPreset");
        Notes notes;
        // A missing attribute has an empty value in pugixml, so it is checked as empty text and
        // its notes are placed at the header's tag.
        checkDefaultPreset(defaultPreset.value(), notes);
        const SourcePosition at = defaultPreset ? context.positionOf(header, defaultPreset) : context.positionOf(header);
        context.report(at, notes);
        checkDefaultIndex(at, defaultPreset);
    }

    // A value without digits counts as 0, and so does a missing attribute. Valid indexes run from
    // 0 to count - 1: with three presets, 2 passes and 3 is reported with the range 0 to 2. In an
    // empty collection a written defaultPreset is reported whatever its value, but a header
    // without the attribute is not.
    void checkDefaultIndex(SourcePosition at, const pugi::xml_attribute& defaultPreset) {
        const long long count = static_cast<long long>(result.presetPositions.size());
        const NumberScan scan = scanNumber(defaultPreset.value(), NumberBase::DecimalOrHex);
        const long long value = scan.anyDigit ? scan.value : 0;
        if ((value >= 0 && value < count) || (!defaultPreset && count == 0)) return;
        const std::string range = count == 0   ? "the collection has no presets"
                                  : count == 1 ? "the only preset has index 0"
                                               : "the presets have the indexes 0 to " + std::to_string(count - 1);
        context.report(at, "default-preset",
                       "defaultPreset " + std::to_string(value) + " is no index of a preset: " + range);
    }

    void checkTextAttributes(const pugi::xml_node& element, const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            const pugi::xml_attribute attribute = element.attribute(name.c_str());
            // An absent attribute is skipped; one that is present but empty is still checked.
            if (!attribute) continue;
            Notes notes;
            checkRecordText(name, attribute.value(), notes);
            context.report(context.positionOf(element, attribute), notes);
        }
    }

    void checkPresetNode(const pugi::xml_node& node) {
        const int index = static_cast<int>(result.presetPositions.size());
        const SourcePosition at = context.positionOf(node);
        // Stored before the checks and for non-elements too, so that the size of the vector stays
        // the count of presets and presetIndex() names this node. With two presets stored, index
        // is 2, and presetIndex() gives 2 after the push.
        result.presetPositions.push_back(at);
        if (node.type() != pugi::node_element) {
            context.report(at, "empty-preset",
                           describeNode(node) + " becomes preset " + std::to_string(index) +
                               ", with empty texts, rank 0, no container format and no streams");
            return;
        }
        // Another name does not end the checks: the element is read as a preset, so its attributes
        // and children are examined as well.
        if (std::string_view(node.name()) != "Preset") {
            context.report(at, "preset-element-name",
                           describeNode(node) + " is read as preset " + std::to_string(index) +
                               ": every child element of PresetCollection is a preset, whatever its name");
        }
        context.checkAttributes(node, kPresetAttributes);
        checkTextAttributes(node, {"category", "name", "desc", "extension", "id"});
        checkRankAttribute(node);
        checkIdentifier(node);
        checkPresetChildren(node);
    }

    void checkRankAttribute(const pugi::xml_node& node) {
        const pugi::xml_attribute rank = node.attribute("rank");
        if (!rank) return;
        Notes notes;
        checkRank(rank.value(), notes);
        context.report(context.positionOf(node, rank), notes);
    }

    void checkIdentifier(const pugi::xml_node& node) {
        const pugi::xml_attribute id = node.attribute("id");
        // Empty ids are left out like missing ones; otherwise presets without an id would count as
        // duplicates of one another.
        if (!id || !*id.value()) return;
        const SourcePosition at = context.positionOf(node, id);
        // emplace leaves an existing entry alone, so a third use of an id still points to the
        // first preset that had it, not to the second.
        const auto [earlier, added] = firstPresetWithId.emplace(id.value(), EarlierPreset{at, presetIndex()});
        if (added) return;
        context.report(at, "duplicate-id",
                       "id " + quoted(id.value()) + " is used again: preset " + std::to_string(earlier->second.index) +
                           " (" + describePosition(earlier->second.at) + ") has it too");
    }

    void checkPresetChildren(const pugi::xml_node& node) {
        context.checkStrayNodes(node);
        // One checker sees the streams of this preset in document order; the next preset gets its
        // own.
        StreamChecker streams(context);
        // A null node tests false, so the first Container fills it and later ones fall through to
        // the ignored branch.
        pugi::xml_node firstContainer;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            // Non-elements are left to the checkStrayNodes call above.
            if (child.type() != pugi::node_element) continue;
            const std::string_view name = child.name();
            if (name == "Stream") {
                streams.checkStream(child);
            } else if (name == "Container" && !firstContainer) {
                firstContainer = child;
                checkContainer(child);
            } else if (name == "Container") {
                context.report(context.positionOf(child), "ignored-container",
                               "a second <Container> is ignored: only the first, at " +
                                   describePosition(context.positionOf(firstContainer)) + ", is read");
            } else {
                context.report(context.positionOf(child), "ignored-element",
                               describeNode(child) + " is not read: a preset reads <Container> and <Stream>" +
                                   suggestion(child.name(), {"Container", "Stream"}));
            }
        }
    }

    // The caller has already stored this Container as the first, so even when it holds no
    // MediaFormat, a later Container with one is still ignored.
    void checkContainer(const pugi::xml_node& container) {
        context.checkAttributes(container, {});
        context.checkStrayNodes(container);
        pugi::xml_node format;
        for (pugi::xml_node child = container.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            if (std::string_view(child.name()) != "MediaFormat") {
                context.report(context.positionOf(child), "ignored-element",
                               describeNode(child) + " is not read: a Container reads only <MediaFormat>" +
                                   suggestion(child.name(), {"MediaFormat"}));
            } else if (format) {
                context.report(context.positionOf(child), "ignored-container",
                               "a second <MediaFormat> is ignored: only the first, at " +
                                   describePosition(context.positionOf(format)) + ", is read");
            } else {
                format = child;
            }
        }
        if (!format) {
            context.report(context.positionOf(container), "ignored-container",
                           "<Container> holds no <MediaFormat>: the preset gets no container format");
            return;
        }
        context.checkAttributes(format, {});
        Notes notes;
        // child_value() gives the first text or CDATA child, or an empty string, so an empty
        // MediaFormat is checked as empty text.
        checkFormatName(format.child_value(), notes);
        context.report(context.positionOf(format), notes);
    }

    // Valid once checkPresetNode has stored the current position; before the first preset it would
    // give -1.
    int presetIndex() const { return static_cast<int>(result.presetPositions.size()) - 1; }

    struct EarlierPreset {
        SourcePosition at;
        int index;
    };

    CheckContext context;
    CheckResult& result;
    // Keyed by the id exactly as parsed, so ids that differ in case are different ids.
    std::map<std::string, EarlierPreset> firstPresetWithId;
};

// Turns the parser's byte offset into a line and column, then copies that line into the failure.
// The position must be set first, because the line number comes from it.
ParseFailure describeFailure(const SourceText& source, const pugi::xml_parse_result& parsed) {
    ParseFailure failure;
    failure.description = parsed.description();
    failure.offset = static_cast<long long>(parsed.offset);
    failure.at = source.positionOf(static_cast<std::size_t>(parsed.offset));
    failure.lineText = std::string(source.lineText(failure.at.line));
    return failure;
}

}  // namespace

CheckResult checkDocument(const std::string& bytes) {
    CheckResult result;
    pugi::xml_document document;
    // parse_full keeps comments, instructions, the declaration and the doctype in the tree, so the
    // walk can see stray nodes. Text of white space alone is still dropped, so line breaks between
    // presets do not become presets.
    const pugi::xml_parse_result parsed =
        document.load_buffer(bytes.data(), bytes.size(), pugi::parse_full, pugi::encoding_auto);
    // The parser's offsets count bytes of its UTF-8 text, converted when the file is not UTF-8.
    const SourceText source(utf8Copy(bytes, parsed.encoding));
    result.parsed = parsed.status == pugi::status_ok;
    if (!result.parsed) {
        result.failure = describeFailure(source, parsed);
        return result;
    }
    CollectionChecker(source, result).check(document);
    // Header findings arrive after those of the presets although the header stands first in the
    // file, hence the sort by line, then column. It is stable, so findings at one position keep
    // the order in which they were reported.
    std::stable_sort(result.findings.begin(), result.findings.end(), [](const Finding& a, const Finding& b) {
        return a.at.line != b.at.line ? a.at.line < b.at.line : a.at.column < b.at.column;
    });
    return result;
}

}  // namespace Inspect
