// Registering unwind tables writes only into the room UnwindRegistration gives.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "windows_runtime/unwind_registration.h"

extern "C" {
void __register_frame_info(const void* begin, void* object);
void* __deregister_frame_info(const void* begin);
}

namespace {

constexpr std::uintptr_t kUntouched = 0xA5A5A5A5u;

TEST(UnwindRegistration, TheUnwinderWritesWithinTheRecord) {
    // Registration only records where the tables are; they are read at the next
    // throw, and none happens before they are taken back.
    static const std::uint32_t tables[2] = {0xFFFFFFFFu, 0};
    static std::uintptr_t room[4 * sizeof(Varnix::UnwindRegistration) / sizeof(std::uintptr_t)];
    for (std::uintptr_t& word : room) word = kUntouched;
    __register_frame_info(tables, room);
    EXPECT_EQ(__deregister_frame_info(tables), room);
    std::size_t written = 0;
    for (std::size_t i = 0; i < sizeof room / sizeof room[0]; ++i) {
        if (room[i] != kUntouched) written = i + 1;
    }
    EXPECT_GT(written, 0u);
    EXPECT_LE(written * sizeof(std::uintptr_t), sizeof(Varnix::UnwindRegistration));
}

}  // namespace
