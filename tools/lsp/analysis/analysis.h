// What the server knows about one version of a document: the inspector's
// findings, the presets for the outline and the values the host gets, all with
// byte ranges into `text`.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Varnix::LanguageServer {

struct ByteRange {
    std::size_t begin = 0;
    std::size_t end = 0;
};

enum class Severity { error, warning, note };

struct Fix {
    ByteRange range;
    std::string replacement;
    std::string title;
};

// Another place the finding's message names, e.g. the first of a repeated parameter.
struct RelatedPlace {
    ByteRange range;
    std::string message;
};

struct Finding {
    std::string check;  // the check's name, shown as the diagnostic's code
    Severity severity = Severity::warning;
    std::string message;
    ByteRange range;
    std::optional<Fix> fix;
    std::vector<RelatedPlace> related;
};

struct PresetOutline {
    std::string name;
    int index = 0;  // the preset's index in the collection the host gets
    ByteRange range;
    ByteRange nameRange;
};

struct HostValue {
    ByteRange range;
    std::string text;  // what the host gets, as the inspector's text output shows it
};

struct Analysis {
    std::string text;  // the text the ranges refer to
    std::vector<Finding> findings;
    std::vector<PresetOutline> presets;
    std::vector<HostValue> values;
};

}  // namespace Varnix::LanguageServer
