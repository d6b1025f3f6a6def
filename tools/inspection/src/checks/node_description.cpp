/*
 * Turns a document node into the few words a message names it by, with its names shortened and its
 * values quoted.
 */
#include "checks/node_description.h"

#include "varnix_text/terminal_text.h"

namespace Varnix::Inspection {

std::string NodeDescription::operator()(const pugi::xml_node& node) const {
    switch (node.type()) {
        case pugi::node_element:
            // Node handles compare by identity, so another element of the same name is described
            // afresh while the same one gets the kept string.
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

}  // namespace Varnix::Inspection
