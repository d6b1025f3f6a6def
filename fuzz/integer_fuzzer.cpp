// Checks the library's integer readers against the plain strtoll reading of
// reference_integers.h: the "|"-separated lists (readIntegerList, as the stream
// reader reads them), the "first:second" pairs, single decimal integers, `rank`
// and `defaultPreset`, each also as the loader reads the parser's texts, to their
// zero byte. Any difference in value, error kind or error message aborts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "integer_list.h"
#include "integer_text.h"
#include "reference_integers.h"

namespace {

using Reference::Reading;

std::string describe(const Reading& reading) {
    if (!reading.error.empty()) return "error \"" + reading.error + "\"";
    std::string text = "values";
    for (int32_t value : reading.values) text += " " + std::to_string(value);
    return text;
}

template <class Read>
Reading libraryReading(Read&& read) {
    try {
        return {read(), ""};
    } catch (const std::invalid_argument& error) {
        return {{}, error.what()};
    } catch (const std::out_of_range& error) {
        return {{}, error.what()};
    }
}

void compare(const char* what, std::string_view input, const Reading& library, const Reading& reference) {
    if (library == reference) return;
    std::fprintf(stderr, "varnix_integer_fuzzer: %s of \"%.*s\": library %s, reference %s\n", what,
                 static_cast<int>(input.size()), input.data(), describe(library).c_str(), describe(reference).c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    compare("readIntegerList", text, libraryReading([&] {
                const Varnix::IntegerList list = Varnix::readIntegerList(text);
                return std::vector<int32_t>(list.data(), list.data() + list.size());
            }),
            Reference::list(text));
    compare("parseIntegerPair", text, libraryReading([&] {
                const Varnix::IntegerPair pair = Varnix::parseIntegerPair(text);
                return std::vector<int32_t>{pair.first, pair.second};
            }),
            Reference::pair(text));
    compare("parseDecimalInt", text,
            libraryReading([&] { return std::vector<int32_t>{Varnix::parseDecimalInt(text)}; }),
            Reference::integer(text));

    // The parser's texts end at a zero byte, and the loader reads them so, without
    // their length: the same readings of the text up to its first zero byte.
    const std::string terminated(text);
    const std::string_view toZero(terminated.c_str());
    compare("readIntegerList (to the zero byte)", toZero, libraryReading([&] {
                const Varnix::IntegerList list = Varnix::readIntegerList(terminated.c_str());
                return std::vector<int32_t>(list.data(), list.data() + list.size());
            }),
            Reference::list(toZero));
    compare("parseIntegerPair (to the zero byte)", toZero, libraryReading([&] {
                const Varnix::IntegerPair pair = Varnix::parseIntegerPair(terminated.c_str());
                return std::vector<int32_t>{pair.first, pair.second};
            }),
            Reference::pair(toZero));
    compare("parseDecimalInt (to the zero byte)", toZero,
            libraryReading([&] { return std::vector<int32_t>{Varnix::parseDecimalInt(terminated.c_str())}; }),
            Reference::integer(toZero));

    // rank and defaultPreset come from attribute values, which end at a zero byte.
    compare("parseRank", terminated, {{Varnix::parseRank(terminated.c_str())}, ""},
            {{Reference::rank(terminated.c_str())}, ""});
    compare("parseDefaultPreset", terminated, {{Varnix::parseDefaultPreset(terminated.c_str())}, ""},
            {{Reference::defaultPreset(terminated.c_str())}, ""});
    return 0;
}
