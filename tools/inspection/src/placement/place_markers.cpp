/*
 * Puts offsets and indexes into messages as decimal digits between two equal control characters,
 * and reads them back. placeMarker and indexMarker write the markers; the other functions that
 * need the values step through a message with nextMarker and markerAt. Offsets can be reported,
 * replaced while staying marked, or, with indexes, turned into final text.
 */
#include "placement/place_markers.h"

#include <cstring>

namespace Varnix::Inspection {
namespace {

constexpr char kPlace = '\x1D';
constexpr char kIndex = '\x1E';

bool isMarker(char c) noexcept { return c == kPlace || c == kIndex; }

struct Marker {
    char kind = 0;
    std::size_t value = 0;
    std::size_t end = 0;  // one past the closing marker character
};

// The marker that starts at `at`; kind 0 when it is not a whole one.
Marker markerAt(std::string_view message, std::size_t at) {
    Marker marker;
    const std::size_t close = message.find(message[at], at + 1);
    // A marker needs its closing character and at least one digit between the two.
    if (close == std::string_view::npos || close == at + 1) return marker;
    for (std::size_t digit = at + 1; digit < close; ++digit) {
        // `kind` is still 0 here although `value` may hold the digits read so far, so callers test
        // `kind` before they use the rest.
        if (message[digit] < '0' || message[digit] > '9') return marker;
        marker.value = marker.value * 10 + static_cast<std::size_t>(message[digit] - '0');
    }
    marker.kind = message[at];
    marker.end = close + 1;
    return marker;
}

std::size_t nextMarker(std::string_view message, std::size_t from) {
    for (std::size_t at = from; at < message.size(); ++at) {
        if (isMarker(message[at])) return at;
    }
    return std::string_view::npos;
}

}  // namespace

std::string placeMarker(std::size_t offset) { return kPlace + std::to_string(offset) + kPlace; }

std::string indexMarker(int index) { return kIndex + std::to_string(index) + kIndex; }

bool holdsMarkers(std::string_view message) noexcept {
    return std::memchr(message.data(), kPlace, message.size()) || std::memchr(message.data(), kIndex, message.size());
}

bool forEachMarkedOffset(std::string_view message, const std::function<void(std::size_t)>& each) {
    for (std::size_t at = nextMarker(message, 0); at != std::string_view::npos;) {
        const Marker marker = markerAt(message, at);
        // Offsets of the whole markers before this one have already been passed to `each` when
        // false is returned.
        if (!marker.kind) return false;
        if (marker.kind == kPlace) each(marker.value);
        at = nextMarker(message, marker.end);
    }
    return true;
}

std::string movedMarkers(std::string_view message, const std::function<std::size_t(std::size_t)>& offsetNow) {
    std::string out;
    std::size_t copied = 0;
    for (std::size_t at = nextMarker(message, 0); at != std::string_view::npos;) {
        const Marker marker = markerAt(message, at);
        if (marker.kind != kPlace) {
            // `copied` stays where it is, so an index marker or a stray control character goes out
            // unchanged with the next stretch of text. A whole marker is passed in one step, as
            // its closing character would otherwise be read as an opening one.
            at = nextMarker(message, marker.kind ? marker.end : at + 1);
            continue;
        }
        out.append(message.substr(copied, at - copied)).append(placeMarker(offsetNow(marker.value)));
        copied = marker.end;
        at = nextMarker(message, copied);
    }
    out.append(message.substr(copied));
    return out;
}

std::string renderedMarkers(std::string_view message, const MarkerRendering& how) {
    std::string out;
    std::size_t copied = 0;
    for (std::size_t at = nextMarker(message, 0); at != std::string_view::npos;) {
        const Marker marker = markerAt(message, at);
        if (!marker.kind) {
            at = nextMarker(message, at + 1);
            continue;
        }
        out.append(message.substr(copied, at - copied));
        if (marker.kind == kPlace) {
            // The column written counts characters, not bytes: right after a two-byte character
            // that opens a line, `character` is 2 where `column` is 3.
            const LineColumn place = how.lines.position(how.text, how.offsetNow(marker.value));
            out += "line " + std::to_string(place.line) + ", column " + std::to_string(place.character);
        } else {
            // The sum is signed so that a negative shift works: index 5 with a shift of -2 is
            // written as 3.
            out += std::to_string(static_cast<long long>(marker.value) + how.indexShift);
        }
        copied = marker.end;
        at = nextMarker(message, copied);
    }
    out.append(message.substr(copied));
    return out;
}

}  // namespace Varnix::Inspection
