/*
 * Reports the two cases in which the host ends up with no presets: no collection element was
 * found, or the presets are read from a processing instruction. Both checks add to the findings in
 * the context and stay silent otherwise. isSchemaLink is a separate test on attribute names alone.
 */
#include "checks/header/header_checks.h"

namespace Varnix::Inspection {

void checkCollectionElement(const pugi::xml_node& header, const pugi::xml_node& documentElement,
                            const PartContext& context) {
    if (header) return;
    context.findings.add(CheckId::noCollection, context.map.nodeRange(documentElement),
                         "the document element is " + context.describe(documentElement) +
                             ", not <PresetCollection>: the host gets an empty collection with an empty header");
}

void checkPresetList(const pugi::xml_node& list, const PartContext& context) {
    // An element or a null node passes here.
    if (list.type() != pugi::node_pi) return;
    context.findings.add(CheckId::instructionCollection, context.map.nodeRange(list),
                         "the processing instruction <?PresetCollection?> comes before the PresetCollection element: the "
                         "header is read from the element, but the presets from the instruction, which holds none, so the "
                         "collection has no presets");
}

bool isSchemaLink(std::string_view name) {
    // substr shortens itself for names below the prefix length, and the colon keeps a name like
    // "xmlnsx" from matching.
    return name == "xmlns" || name.substr(0, 6) == "xmlns:" || name.substr(0, 4) == "xsi:";
}

}  // namespace Varnix::Inspection
