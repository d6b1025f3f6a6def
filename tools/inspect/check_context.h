// What every check needs: positions of nodes and attributes in the file, and the
// list the findings go to.
#pragma once

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "report.h"
#include "source_text.h"
#include "value_checks.h"

namespace Inspect {

class CheckContext {
public:
    CheckContext(const SourceText& text, std::vector<Finding>& found) : source(text), findings(found) {}

    // Where the node starts: the '<' of a tag, the first non-blank byte of a text.
    SourcePosition positionOf(const pugi::xml_node& node) const;
    SourcePosition positionOf(const pugi::xml_node& element, const pugi::xml_attribute& attribute) const;

    void report(SourcePosition at, std::string check, std::string message);
    void report(SourcePosition at, const Notes& notes);

    // Attributes outside `known` (ignored) and repeated ones (the first counts).
    void checkAttributes(const pugi::xml_node& element, const std::vector<std::string>& known);
    // Texts, CDATA sections and processing instructions inside an element that
    // the loader reads only elements of.
    void checkStrayNodes(const pugi::xml_node& element);

private:
    const SourceText& source;
    std::vector<Finding>& findings;
};

std::string describeNode(const pugi::xml_node& node);
// "line 3, column 24"
std::string describePosition(SourcePosition at);

}  // namespace Inspect
