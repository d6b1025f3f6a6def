/*
 * Builds the hover record of one value: its place, whether it is written, a digest and, on
 * request, the text to show. The digest is computed in either case, so values can be compared
 * without their texts.
 */
#include "core/value_spans.h"

#include <cstring>
#include <string>

#include "varnix_inspection/value_display.h"

namespace Varnix::Inspection {
namespace {

// What the host gets, shown as the text report shows a dictionary item.
std::string hostValueOf(const ValueRead& value) {
    // The value is packed as a dictionary item so that displayValue formats it; a pair becomes 8
    // bytes of type Rational.
    Parameter item;
    item.key = value.key;
    if (value.kind == ValueKind::RecordText || value.kind == ValueKind::Text) {
        item.type = Kestrin::ItemType::String;
        item.bytes = std::string(value.storedText);
    } else {
        item.type = value.kind == ValueKind::IntegerPair ? Kestrin::ItemType::Rational : Kestrin::ItemType::Binary;
        item.bytes.assign(reinterpret_cast<const char*>(value.values), value.valueCount * sizeof(int32_t));
    }
    return item.key + " " + displayValue(item);
}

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
    // The terminating zero is hashed too, so the key's end is marked and its letters cannot run
    // into the bytes that follow.
    mixInto(hash, value.key, std::strlen(value.key) + 1);
    // Both flags count, so the same key and content give different input when the value is no
    // longer stored or its Stream selects no kind.
    const unsigned char state[] = {static_cast<unsigned char>(value.stored), static_cast<unsigned char>(streamSelected)};
    mixInto(hash, state, sizeof state);
    if (value.values) mixInto(hash, value.values, value.valueCount * sizeof *value.values);
    mixInto(hash, value.storedText.data(), value.storedText.size());
    return hash;
}

}  // namespace

ValueSpan valueSpanOf(const ValueRead& value, TextRange range, int presetIndex, bool streamSelected, bool withText) {
    ValueSpan span;
    span.range = range;
    span.presetIndex = presetIndex;
    span.digest = digestOf(value, streamSelected);
    span.key = value.key;
    // The stream decides first; outside one, a value without a record field belongs to the
    // container.
    span.place = value.stream == StreamKind::Audio   ? HostPlace::audio
                 : value.stream == StreamKind::Video ? HostPlace::video
                 : value.field == RecordField::None  ? HostPlace::container
                                                     : HostPlace::record;
    span.written = value.stored && (value.stream == StreamKind::None || streamSelected);
    if (!withText) return span;
    // A stored value shows its content even if `written` is false. Otherwise an unselected Stream
    // is named as the reason before a failed load is.
    span.hostValue = value.stored ? hostValueOf(value)
                     : !streamSelected && value.stream != StreamKind::None
                         ? std::string(value.key) + ": not stored, its Stream selects no kind"
                         : std::string(value.key) + ": not stored, the load fails";
    return span;
}

}  // namespace Varnix::Inspection
