// Checks of the Stream elements of one preset, as the stream reader reads them.
#pragma once

#include <map>
#include <pugixml.hpp>
#include <string>

#include "check_context.h"

namespace Inspect {

class StreamChecker {
public:
    explicit StreamChecker(CheckContext& checks) : context(checks) {}

    // Call for every Stream child of the preset, in document order.
    void checkStream(const pugi::xml_node& stream);

private:
    enum class Kind { None, Audio, Video };

    Kind kindOf(const pugi::xml_node& stream);
    void checkParameters(const pugi::xml_node& stream, Kind kind);
    void checkParameter(const pugi::xml_node& element, Kind kind);

    CheckContext& context;
    // Keys already written by an earlier Stream of the kind, with their element's position.
    std::map<std::string, SourcePosition> audioWritten, videoWritten;
};

}  // namespace Inspect
