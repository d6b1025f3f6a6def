// Checks the library's integer readers against a plain reference built on the C
// library's strtoll: the "|"-separated lists, the "first:second" pairs, single
// decimal integers, `rank` and `defaultPreset`. Any difference in value, error
// kind or error message aborts.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "integer_text.h"

namespace {

constexpr long long kMin32 = std::numeric_limits<int32_t>::min();
constexpr long long kMax32 = std::numeric_limits<int32_t>::max();

// A reading's outcome: a list of values, or the first error.
struct Outcome {
    std::vector<int32_t> values;
    std::string error;  // "", "invalid stoi argument" or "stoi argument out of range"

    bool operator==(const Outcome& other) const { return values == other.values && error == other.error; }
};

std::string describe(const Outcome& outcome) {
    if (!outcome.error.empty()) return "error \"" + outcome.error + "\"";
    std::string text = "values";
    for (int32_t value : outcome.values) text += " " + std::to_string(value);
    return text;
}

[[noreturn]] void mismatch(const char* what, std::string_view input, const Outcome& library, const Outcome& reference) {
    std::fprintf(stderr, "varnix_integer_fuzzer: %s of \"%.*s\": library %s, reference %s\n", what,
                 static_cast<int>(input.size()), input.data(), describe(library).c_str(), describe(reference).c_str());
    std::abort();
}

// strtoll in base 10 over a terminated copy: the copy ends at the first zero byte,
// where the library's reading stops as at any other byte that is not a digit.
struct Reading {
    bool anyDigit;
    long long value;  // saturated by strtoll at the 64-bit limits
};

Reading readWithStrtoll(std::string_view piece, int base) {
    const std::string copy(piece);
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(copy.c_str(), &end, base);
    return {end != copy.c_str(), value};
}

Outcome referenceInteger(std::string_view piece) {
    const Reading reading = readWithStrtoll(piece, 10);
    if (!reading.anyDigit) return {{}, "invalid stoi argument"};
    if (reading.value < kMin32 || reading.value > kMax32) return {{}, "stoi argument out of range"};
    return {{static_cast<int32_t>(reading.value)}, ""};
}

Outcome appendAll(const std::vector<std::string_view>& pieces) {
    Outcome outcome;
    for (std::string_view piece : pieces) {
        const Outcome one = referenceInteger(piece);
        if (!one.error.empty()) return one;
        outcome.values.push_back(one.values.front());
    }
    return outcome;
}

std::vector<std::string_view> referenceSplit(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    if (text.empty()) return pieces;
    size_t start = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] != separator) continue;
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

Outcome referencePair(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        Outcome both = referenceInteger(text);
        if (both.error.empty()) both.values.push_back(both.values.front());
        return both;
    }
    return appendAll({text.substr(0, colon), text.substr(colon + 1)});
}

int32_t clampedReading(const Reading& reading) {
    if (!reading.anyDigit) return 0;
    return static_cast<int32_t>(reading.value < kMin32 ? kMin32 : reading.value > kMax32 ? kMax32 : reading.value);
}

int32_t referenceDefaultPreset(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n')) ++at;
    if (at < text.size() && text[at] == '-') ++at;
    const bool hexadecimal = text.substr(at, 2) == "0x" || text.substr(at, 2) == "0X";
    return clampedReading(readWithStrtoll(text, hexadecimal ? 16 : 10));
}

template <class Read>
Outcome libraryOutcome(Read&& read) {
    try {
        return {read(), ""};
    } catch (const std::invalid_argument& error) {
        return {{}, error.what()};
    } catch (const std::out_of_range& error) {
        return {{}, error.what()};
    }
}

void compare(const char* what, std::string_view input, const Outcome& library, const Outcome& reference) {
    if (!(library == reference)) mismatch(what, input, library, reference);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    compare("parseIntegerList", text, libraryOutcome([&] { return Varnix::parseIntegerList(text); }),
            appendAll(referenceSplit(text, '|')));
    compare("parseIntegerPair", text, libraryOutcome([&] {
                const Varnix::IntegerPair pair = Varnix::parseIntegerPair(text);
                return std::vector<int32_t>{pair.first, pair.second};
            }),
            referencePair(text));
    compare("parseDecimalInt", text, libraryOutcome([&] { return std::vector<int32_t>{Varnix::parseDecimalInt(text)}; }),
            referenceInteger(text));

    // rank and defaultPreset come from attribute values, which end at a zero byte.
    const std::string terminated(text);
    const std::string_view attribute(terminated.c_str());
    compare("parseRank", attribute, {{Varnix::parseRank(terminated.c_str())}, ""},
            {{clampedReading(readWithStrtoll(attribute, 10))}, ""});
    compare("parseDefaultPreset", attribute, {{Varnix::parseDefaultPreset(terminated.c_str())}, ""},
            {{referenceDefaultPreset(attribute)}, ""});
    return 0;
}
