/*
 * Turns an inspection into one JSON text, taking values and presets in the order the inspection
 * holds them, each as a plain array whose positions carry the meaning.
 */
#include "page_view.h"

#include <nlohmann/json.hpp>

#include "varnix_output/json_text.h"

namespace Varnix::Web {
namespace {

using Varnix::Inspection::TextEncoding;

const char* encodingName(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::utf8: return "utf-8";
    case TextEncoding::utf16le: return "utf-16le";
    case TextEncoding::utf16be: return "utf-16be";
    case TextEncoding::utf32le: return "utf-32le";
    case TextEncoding::utf32be: return "utf-32be";
    case TextEncoding::latin1: return "latin1";
    }
    // Reached only by a value that is no enumerator; with no default above, compilers can warn of
    // a missing case.
    return "utf-8";
}

}  // namespace

std::string pageView(const Varnix::Inspection::Inspection& inspection) {
    using nlohmann::json;
    // Made an array at once, so an inspection without values gives [] and not null.
    json values = json::array();
    for (const auto& value : inspection.values) {
        values.push_back(json::array({value.range.begin, value.range.end, value.presetIndex, value.hostValue}));
    }
    json outline = json::array();
    for (const auto& preset : inspection.presets) {
        outline.push_back(json::array({preset.range.begin, preset.range.end, preset.index, preset.name}));
    }
    return Output::jsonText({{"encoding", encodingName(inspection.encoding)},
                             {"values", values},
                             {"outline", outline}});
}

}  // namespace Varnix::Web
