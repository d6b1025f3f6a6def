// Leaves the process only a little address space for as long as it lives, as a
// 32-bit host is left when its own data fills most of its 2 GB. On Windows the
// rest is reserved (not committed: it costs no memory); on Linux the address-space
// limit is lowered to what the process uses now plus the room left.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(std::size_t roomLeft);
    ~AddressSpaceLimit();
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

    // Empty when the limit is in place, else why not.
    const std::string& error() const { return problem; }

private:
    std::string problem;
#if defined(_WIN32)
    std::vector<void*> reserved;
#else
    bool limited = false;
    unsigned long long previousLimit = 0;
#endif
};
