/*
 * Shows a dictionary item as readable text: strings quoted, other items as integers with a
 * separator, and codec or media format identifiers with their table name.
 */
#include "varnix_inspection/value_display.h"

#include <cstring>

#include "varnix/kestrin/dictionary.h"
#include "varnix_observed/load_model.h"
#include "varnix_text/terminal_text.h"
#include "varnix/names.h"

namespace Varnix::Inspection {
namespace {

// Four bytes make exactly one integer, which is why callers may use front() without testing for an
// empty list.
bool isNamedIdentifier(const Parameter& parameter) {
    return parameter.type == Kestrin::ItemType::Binary && parameter.bytes.size() == 4 &&
           (parameter.key == KEY_CODEC || parameter.key == KEY_MEDIA_FORMAT);
}

std::string joined(const std::vector<int32_t>& values, const char* separator) {
    std::string out;
    for (std::size_t index = 0; index < values.size(); ++index) {
        if (index) out += separator;
        out += std::to_string(values[index]);
    }
    return out;
}

}  // namespace

std::vector<int32_t> integersOf(const Parameter& parameter) {
    // Bytes beyond a multiple of four are dropped: 10 bytes give 2 integers. They are copied in
    // the machine's own byte order.
    std::vector<int32_t> values(parameter.bytes.size() / 4);
    if (!values.empty()) std::memcpy(values.data(), parameter.bytes.data(), values.size() * 4);
    return values;
}

const char* itemTypeName(Kestrin::ItemType type) noexcept {
    switch (type) {
        case Kestrin::ItemType::String: return "String";
        case Kestrin::ItemType::Binary: return "Binary";
        case Kestrin::ItemType::Rational: return "Rational";
    }
    // Reached when the type was cast from a number that matches no enumerator.
    return "unknown";
}

bool isTextItem(const Parameter& parameter) {
    return parameter.type == Kestrin::ItemType::String;
}

const char* tableNameOf(const Parameter& parameter) {
    if (!isNamedIdentifier(parameter)) return nullptr;
    const int32_t id = integersOf(parameter).front();
    return Varnix::tableName(parameter.key == KEY_CODEC ? Varnix::NameTable::Codec : Varnix::NameTable::MediaFormat, id);
}

std::string displayValue(const Parameter& parameter) {
    if (isTextItem(parameter)) return Text::quotedValue(parameter.bytes);
    const std::vector<int32_t> values = integersOf(parameter);
    const bool pair = parameter.type == Kestrin::ItemType::Rational;
    // A Rational of 30000 and 1001 reads "30000:1001"; a Binary of 1 and 2 reads "1|2".
    std::string out = joined(values, pair ? ":" : "|");
    if (isNamedIdentifier(parameter)) {
        const char* name = tableNameOf(parameter);
        out += name ? std::string(" (") + name + ")" : values.front() == 0 ? " (none)" : " (not in the table)";
    }
    // Items of one to three bytes also end up here, since they hold no whole integer.
    if (values.empty()) out = "(empty)";
    return out;
}

}  // namespace Varnix::Inspection
