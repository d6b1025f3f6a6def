/*
 * Rewrites loosely written pairs, integers, lists and names into a standard form, or gives nothing
 * when no reading fits. Each public function trims or normalises the text, then tries its readings
 * in a fixed order, and the first that fits ends the search, so the order decides the result.
 * Numbers go through readDecimal as scaled integers, which keeps floating-point rounding out of
 * the ratios and unit conversions. listSuggestion falls back on integerSuggestion when the text is
 * no list. The functions share constant tables but no changing state.
 */
#include "checks/value/value_suggestions.h"

#include <cstdint>
#include <limits>
#include <numeric>

#include "varnix_shared/ascii_text.h"
#include "checks/name_suggestion.h"
#include "varnix/names.h"
#include "checks/value/well_known_names.h"

namespace Varnix::Inspection {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A decimal number "12", "29.97": its value times 10^fractionDigits, and the
// count of those digits; none for anything else or more than 9 digits in all.
struct Decimal {
    uint64_t scaled = 0;
    int fractionDigits = 0;
};
// "29.97" gives scaled 2997 with fractionDigits 2. ".5" is accepted, but "5.", a second point, a
// sign and empty text are not. The limit of nine digits, leading zeros included, keeps scaled
// below 10^9, so callers can multiply it by a unit factor in 64 bits without overflow.
std::optional<Decimal> readDecimal(std::string_view text) {
    Decimal number;
    bool point = false;
    int digits = 0;
    for (const char c : text) {
        if (c == '.' && !point) {
            point = true;
        } else if (isDigit(c)) {
            number.scaled = number.scaled * 10 + static_cast<uint64_t>(c - '0');
            number.fractionDigits += point ? 1 : 0;
            if (++digits > 9) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || (point && number.fractionDigits == 0)) return std::nullopt;
    return number;
}

// Reduces to lowest terms: 125 and 10 share the divisor 5 and give "25:2". The second number must
// not be zero, or 0 and 0 would make the divisor zero; the caller passes a power of ten.
std::string ratio(uint64_t first, uint64_t second) {
    const uint64_t divisor = std::gcd(first, second);
    return std::to_string(first / divisor) + ":" + std::to_string(second / divisor);
}

bool fitsInt32(uint64_t value) {
    return value <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
}

// The rates of 1000/1001 video, which authors write rounded.
std::optional<std::string> rateOf1001(std::string_view text) {
    struct Rounded {
        const char* written;
        const char* pair;
    };
    static constexpr Rounded kRates[] = {
        {"23.976", "24000:1001"}, {"23.98", "24000:1001"}, {"29.97", "30000:1001"}, {"59.94", "60000:1001"},
        {"47.952", "48000:1001"}, {"119.88", "120000:1001"}, {"14.985", "15000:1001"},
    };
    for (const Rounded& rate : kRates) {
        if (text == rate.written) return std::string(rate.pair);
    }
    return std::nullopt;
}

// Screen shapes written as rounded decimals: a guess at the shape meant.
std::optional<std::string> shapeOf(std::string_view text) {
    if (text == "1.33" || text == "1.333") return std::string("4:3");
    if (text == "1.78" || text == "1.777" || text == "1.778") return std::string("16:9");
    return std::nullopt;
}

// "16/9", "16x9", "16 x 9": two integers around one separator.
std::optional<std::string> writtenAsRatio(std::string_view text) {
    // Only the first separator splits the text. A second one, as in "16/9/1", stays in the right
    // half, where readDecimal rejects it.
    const std::size_t separator = text.find_first_of("/xX");
    if (separator == std::string_view::npos) return std::nullopt;
    const std::string_view first = trimmedAscii(text.substr(0, separator));
    const std::string_view second = trimmedAscii(text.substr(separator + 1));
    const std::optional<Decimal> a = readDecimal(first), b = readDecimal(second);
    // Both sides must be whole numbers and the right one not zero. The pair is returned as
    // written, not reduced: "1920x1080" becomes "1920:1080".
    if (!a || !b || a->fractionDigits || b->fractionDigits || b->scaled == 0) return std::nullopt;
    if (!fitsInt32(a->scaled) || !fitsInt32(b->scaled)) return std::nullopt;
    return std::string(first) + ":" + std::string(second);
}

}  // namespace

std::optional<MeantValue> pairSuggestion(std::string_view key, std::string_view text) {
    std::string_view value = trimmedAscii(text);
    const bool frameRate = key == KEY_FRAME_RATE;
    if (frameRate) {
        const std::string lower = loweredAscii(value);
        // The length test leaves a bare "fps" alone, so there is always something before the
        // suffix. "25 fps" loses the suffix, then the space, and is read on as "25".
        if (lower.size() > 3 && lower.compare(lower.size() - 3, 3, "fps") == 0) {
            value = trimmedAscii(value.substr(0, value.size() - 3));
        }
    }
    if (std::optional<std::string> ratioWritten = writtenAsRatio(value)) return MeantValue{*ratioWritten};
    // Must come before the plain decimal reading, which would turn "29.97" into 2997:100 instead
    // of 30000:1001. The screen shapes are tried only for other keys, since 1.78 as a frame rate
    // is just a number.
    if (frameRate) {
        if (std::optional<std::string> rate = rateOf1001(value)) return MeantValue{*rate};
    } else if (std::optional<std::string> shape = shapeOf(value)) {
        return MeantValue{*shape, Certainty::suggestion};
    }
    const std::optional<Decimal> number = readDecimal(value);
    if (!number || number->scaled == 0) return std::nullopt;
    uint64_t denominator = 1;
    // One factor of ten for each fraction digit undoes the scaling: "12.5" is 125 over 10, which
    // ratio reduces to 25:2.
    for (int digit = 0; digit < number->fractionDigits; ++digit) denominator *= 10;
    if (!fitsInt32(number->scaled)) return std::nullopt;
    return MeantValue{ratio(number->scaled, denominator)};
}

namespace {

// "6,000,000", "6 000 000", "6.000.000": one to three digits, then groups of
// three after `separator`. A single '.' group ("1.000") is also a decimal
// fraction, so dots need two groups.
std::optional<std::string> withoutGroupSeparators(std::string_view text, char separator) {
    const std::size_t first = text.find(separator);
    if (first == std::string_view::npos || first == 0 || first > 3) return std::nullopt;
    std::string digits;
    std::size_t groups = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // Separators must stand at first, first + 4, first + 8 and so on, with digits everywhere
        // else. In "6,000,000" first is 1, so the places are 1 and 5. The test of `at >= first`
        // comes first because the unsigned subtraction would wrap before it.
        const bool separatorPlace = at >= first && (at - first) % 4 == 0;
        if (separatorPlace ? text[at] != separator : !isDigit(text[at])) return std::nullopt;
        if (separatorPlace) ++groups;
        if (!separatorPlace) digits += text[at];
    }
    if (separator == '.' && groups < 2) return std::nullopt;
    // A remainder means the last group is not three digits long: "6,000,00" leaves 7 % 4 = 3. The
    // limit of ten digits keeps the sum below far from the end of 64 bits before the int32 test.
    if ((text.size() - first) % 4 != 0 || digits.size() > 10) return std::nullopt;
    uint64_t number = 0;
    for (const char digit : digits) number = number * 10 + static_cast<uint64_t>(digit - '0');
    if (!fitsInt32(number)) return std::nullopt;
    return digits;
}

std::optional<std::string> withoutThousandsSeparators(std::string_view text) {
    // One separator must serve for the whole number, so a mixed "6,000.000" fails with all three.
    for (const char separator : {',', ' ', '.'}) {
        if (std::optional<std::string> digits = withoutGroupSeparators(text, separator)) return digits;
    }
    return std::nullopt;
}

// A ',' right before exactly three digits and the item's end: where a
// thousands separator stands in a number.
bool commaAsInANumber(std::string_view list, std::size_t comma) {
    // In "1280,720" the scan stops three digits after the comma at the end of the text, so the
    // answer is true. In "96000, 48000" the space stops it at once, so it is false.
    std::size_t end = comma + 1;
    while (end < list.size() && isDigit(list[end])) ++end;
    return end - comma - 1 == 3 && (end == list.size() || list[end] == ',' || list[end] == ';');
}

}  // namespace

std::optional<MeantValue> integerSuggestion(std::string_view text) {
    if (std::optional<std::string> plain = withoutThousandsSeparators(trimmedAscii(text))) return MeantValue{*plain};
    const std::string lower = loweredAscii(trimmedAscii(text));
    if (lower.size() > 2 && lower[0] == '0' && lower[1] == 'x') {
        uint64_t value = 0;
        for (std::size_t at = 2; at < lower.size(); ++at) {
            const char c = lower[at];
            const int digit = isDigit(c) ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
            // Tested before the multiplication, so value is at most 2^32 when it grows by a factor
            // of 16 and cannot wrap, however many digits follow.
            if (digit < 0 || value > (uint64_t{1} << 32)) return std::nullopt;
            value = value * 16 + static_cast<uint64_t>(digit);
        }
        return fitsInt32(value) ? std::optional<MeantValue>(MeantValue{std::to_string(value)}) : std::nullopt;
    }
    std::string_view number = lower;
    // At most one unit is removed, and what stays may still end in a multiplier: "128 kbps"
    // becomes "128 k". `number` is a view into `lower`, which must outlive it.
    for (const char* unit : {"bit/s", "bps", "b/s", "hz"}) {
        const std::string_view suffix(unit);
        if (number.size() > suffix.size() && number.substr(number.size() - suffix.size()) == suffix) {
            number.remove_suffix(suffix.size());
            break;
        }
    }
    number = trimmedAscii(number);
    if (number.empty()) return std::nullopt;
    // The size comparison is true only when a unit or space was removed, so a plain "44100" is not
    // offered as a correction of itself.
    if (number.size() < lower.size() && readDecimal(number) && !readDecimal(number)->fractionDigits) {
        return MeantValue{std::string(number)};  // "44100 Hz"
    }
    const char unit = number.back();
    // 'k' counts in either case, but mega needs a capital in the original text, since `lower` has
    // lost the difference: "1.5M" is read and "1.5m" gets nothing.
    const uint64_t factor = unit == 'k' ? 1000 : unit == 'm' && text.find('M') != std::string_view::npos ? 1000000 : 0;
    if (factor == 0) return std::nullopt;
    const std::optional<Decimal> value = readDecimal(trimmedAscii(number.substr(0, number.size() - 1)));
    if (!value) return std::nullopt;
    uint64_t scale = 1;
    for (int digit = 0; digit < value->fractionDigits; ++digit) scale *= 10;
    // Dividing the factor first keeps the result exact: "44.1k" is 441 * (1000 / 10) = 44100. More
    // fraction digits than the factor has zeros, as in "1.2345k", give no suggestion.
    if (factor % scale != 0) return std::nullopt;
    const uint64_t result = value->scaled * (factor / scale);
    return fitsInt32(result) ? std::optional<MeantValue>(MeantValue{std::to_string(result)}) : std::nullopt;
}

std::optional<MeantValue> listSuggestion(std::string_view text) {
    const std::string_view list = trimmedAscii(text);
    if (list.find_first_of(",;") == std::string_view::npos) return integerSuggestion(text);
    // Grouped numbers are tried before splitting, or "6,000,000" would become the list 6|000|000
    // and fail on its zeros.
    if (std::optional<std::string> plain = withoutThousandsSeparators(list)) return MeantValue{*plain};
    std::string joined;
    Certainty certainty = Certainty::certain;
    std::size_t begin = 0;
    // Runs one step past the end so that the last item is closed like the others. An empty item,
    // as in "96000,,48000" or after a trailing comma, is no number and ends the list reading.
    for (std::size_t at = 0; at <= list.size(); ++at) {
        if (at < list.size() && list[at] != ',' && list[at] != ';') continue;
        const std::string_view item = trimmedAscii(list.substr(begin, at - begin));
        const std::optional<Decimal> number = readDecimal(item);
        // An item of digits starting with 0 is no rate: the text is something else.
        if (!number || number->fractionDigits || (item.size() > 1 && item[0] == '0') || !fitsInt32(number->scaled)) {
            return integerSuggestion(text);
        }
        // One such comma is enough to lower the whole list to a suggestion; a ';' never does, as
        // it groups no digits.
        if (at < list.size() && list[at] == ',' && commaAsInANumber(list, at)) certainty = Certainty::suggestion;
        joined += (joined.empty() ? "" : "|") + std::string(item);
        begin = at + 1;
    }
    return MeantValue{joined, certainty};
}

std::optional<MeantValue> nameSuggestion(NameTable table, std::string_view text) {
    const std::string name = comparableName(text);
    // Comes before the nearest-name search, which could otherwise offer a real but different codec
    // or format.
    if (wellKnownName(table, name)) return std::nullopt;
    struct Alias {
        const char* written;
        const char* entry;
    };
    // Well-known names of entries the tables hold under another name.
    static constexpr Alias kCodecAliases[] = {
        {"avc", "h264"},  {"x264", "h264"},   {"mpeg4part2", "mpeg4"}, {"xvid", "mpeg4"},
        {"divx", "mpeg4"}, {"dv", "dvvideo"}, {"motionjpeg", "mjpeg"}, {"mjpg", "mjpeg"},
    };
    static constexpr Alias kFormatAliases[] = {{"mkv", "matroska"}, {"quicktime", "mov"}, {"mpg", "mpeg"}};
    // An alias counts only if the table holds its entry. If not, the result is nothing, and the
    // nearest-name search is not tried either.
    const auto chosen = [table](const char* entry) -> std::optional<MeantValue> {
        if (tableId(table, entry) == 0) return std::nullopt;
        return MeantValue{entry};
    };
    // The name may differ from the written text only in case, separators or a "lib" prefix, so a
    // match here is certain.
    if (tableId(table, name) != 0) return MeantValue{name};
    if (table == NameTable::Codec) {
        for (const Alias& alias : kCodecAliases) {
            if (name == alias.written) return chosen(alias.entry);
        }
    } else {
        for (const Alias& alias : kFormatAliases) {
            if (name == alias.written) return chosen(alias.entry);
        }
    }
    // The last resort, and the only reading here that is a guess.
    if (std::optional<std::string> near = closestName(name, tableNames(table))) {
        return MeantValue{*near, Certainty::suggestion};
    }
    return std::nullopt;
}

}  // namespace Varnix::Inspection
