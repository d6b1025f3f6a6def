// What a call threw, as the standard exception kind and its message, so that
// tables of bad inputs can state both in one expectation.
#pragma once

#include <ostream>
#include <stdexcept>
#include <string>

struct Thrown {
    std::string kind;  // "invalid_argument", "out_of_range", "other exception" or "nothing"
    std::string message;

    bool operator==(const Thrown& other) const { return kind == other.kind && message == other.message; }
};

inline std::ostream& operator<<(std::ostream& out, const Thrown& thrown) {
    return out << thrown.kind << " \"" << thrown.message << "\"";
}

inline const Thrown kInvalidArgument{"invalid_argument", "invalid stoi argument"};
inline const Thrown kOutOfRange{"out_of_range", "stoi argument out of range"};
inline const Thrown kNothingThrown{"nothing", ""};

template <class Call>
Thrown thrownBy(Call&& call) {
    try {
        call();
    } catch (const std::invalid_argument& error) {
        return {"invalid_argument", error.what()};
    } catch (const std::out_of_range& error) {
        return {"out_of_range", error.what()};
    } catch (const std::exception& error) {
        return {"other exception", error.what()};
    }
    return kNothingThrown;
}
