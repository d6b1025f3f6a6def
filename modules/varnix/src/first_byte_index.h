// FirstByteIndex: the entries of a constant table of names by the first byte of
// their name, each byte's entries in table order, with the length of every name.
// One look-up gives the only entries a text can start with, instead of a test of
// every entry. Built at compile time; the stream walk finds parameter elements and
// the name tables find codec and format names with it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Varnix {

template <std::size_t N>
struct FirstByteIndex {
    static_assert(N < 256, "the entries are numbered in bytes");

    uint8_t first[256] = {};  // 1 + the first entry whose name starts with the byte; 0 for none
    uint8_t next[N] = {};     // 1 + the next entry whose name starts as this one's does; 0 for none
    std::size_t length[N] = {};
    char second[N] = {};  // each name's second byte: '\0' for a one-byte name

    // `nameOf(entry)` gives an entry's name, which is not empty.
    template <class Entry, class NameOf>
    constexpr FirstByteIndex(const Entry (&entries)[N], NameOf nameOf) {
        for (std::size_t i = N; i-- > 0;) {
            const char* name = nameOf(entries[i]);
            const auto byte = static_cast<unsigned char>(name[0]);
            next[i] = first[byte];
            first[byte] = static_cast<uint8_t>(i + 1);
            second[i] = name[1 - (name[0] == '\0')];
            while (name[length[i]] != '\0') ++length[i];
        }
    }
};

}  // namespace Varnix
