/*
 * Looks up fields in a message's params and checks their types, throwing RequestError with
 * invalidParams at the first one that does not fit. The lookups build on requiredField, so a
 * missing field is reported before a mistyped one. Results returned by reference point into the
 * caller's Json and last only as long as it stays unchanged.
 */
#include "params.h"

#include <limits>

namespace Varnix::LanguageServer {
namespace {

[[noreturn]] void invalidField(const char* name, const char* expected) {
    throw RequestError(ErrorCode::invalidParams, std::string("\"") + name + "\" must be " + expected);
}

std::uint32_t requiredCount(const Json& object, const char* name) {
    const Json& value = requiredField(object, name);
    // The unsigned test comes first because a value above the int64 range would turn negative in
    // the signed read. Fractions, and numbers written like 2.0, are refused.
    if (!value.is_number_unsigned() && !(value.is_number_integer() && value.get<std::int64_t>() >= 0)) {
        invalidField(name, "a number of zero or more");
    }
    const auto count = value.get<std::uint64_t>();
    // Too large a count is clamped, not refused: 5000000000 becomes 4294967295.
    return count > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                              : static_cast<std::uint32_t>(count);
}

}  // namespace

const Json& requiredField(const Json& object, const char* name) {
    if (!object.is_object()) throw RequestError(ErrorCode::invalidParams, std::string("the params holding \"") + name + "\" must be an object");
    const auto found = object.find(name);
    if (found == object.end()) throw RequestError(ErrorCode::invalidParams, std::string("\"") + name + "\" is missing");
    return *found;
}

const std::string& requiredString(const Json& object, const char* name) {
    const Json& value = requiredField(object, name);
    if (!value.is_string()) invalidField(name, "a string");
    return value.get_ref<const std::string&>();
}

Json& requiredField(Json& object, const char* name) {
    // The cast selects the const overload, which does the checking; without it this function would
    // call itself forever. Once the key is known to exist, operator[] cannot insert a null under
    // it.
    requiredField(static_cast<const Json&>(object), name);
    return object[name];
}

// The field stays in `object` but its text is gone, so anything else that needs the text must read
// it beforehand.
std::string takeString(Json& object, const char* name) {
    requiredString(object, name);
    return std::move(requiredField(object, name).get_ref<std::string&>());
}

const Json& requiredWholeNumber(const Json& object, const char* name) {
    const Json& value = requiredField(object, name);
    if (!value.is_number_integer()) invalidField(name, "an integer");
    return value;
}

Position requiredPosition(const Json& object, const char* name) {
    const Json& position = requiredField(object, name);
    if (!position.is_object()) invalidField(name, "a position");
    // Braced initializers run left to right, so a bad line is reported before a bad character.
    return Position{requiredCount(position, "line"), requiredCount(position, "character")};
}

const std::string& documentUri(const Json& params) {
    return requiredString(requiredField(params, "textDocument"), "uri");
}

}  // namespace Varnix::LanguageServer
