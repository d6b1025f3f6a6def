// The record libgcc's unwinder keeps for one module's unwind tables, given to
// __register_frame_info (libgcc's `struct object` on this target: the first
// address, two base addresses, the tables, a word of bit fields and the link to
// the next record). It is libgcc's to fill; we only provide the room.
// tests/windows_runtime/ checks that registering writes nothing beyond it.
#pragma once

#include <cstddef>

namespace Varnix {

struct UnwindRegistration {
    void* lowestAddress;
    void* textBase;
    void* dataBase;
    const void* tables;
    std::size_t flags;
    void* next;
};

}  // namespace Varnix
