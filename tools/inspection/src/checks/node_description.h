// How a message names a node of the document: "<Stream>", "text \"abc\"",
// "processing instruction <?Codec?>", "comment".
#pragma once

#include <pugixml.hpp>
#include <string>

namespace Varnix::Inspection {

class NodeDescription {
public:
    std::string operator()(const pugi::xml_node& node) const;

private:
    // The last element described: its attributes and children name it again
    // and again, and its name may be long.
    mutable pugi::xml_node describedElement;
    mutable std::string elementDescription;
};

}  // namespace Varnix::Inspection
