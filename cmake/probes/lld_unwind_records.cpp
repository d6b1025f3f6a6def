// Throws through a function of libstdc++.a: basic_string's reserve is an explicit
// instance in the archive, a COMDAT function whose unwind record lld may drop.
// Exits 0 when the exception is caught, so the records were kept.
#include <stdexcept>
#include <string>

int main() {
    std::string text;
    try {
        text.reserve(text.max_size() + 1);
    } catch (const std::length_error&) {
        return 0;
    }
    return 1;
}
