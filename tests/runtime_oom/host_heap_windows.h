// Gives the stand-in host (kestrin.dll) a heap of its own, reserved while the
// process still has address space: what squeezes or fails the library's memory
// then never reaches the host, as a host's own data does not live in the
// library's allocations. Blocks the host allocated before keep going to msvcrt.
#pragma once

#include <string>

namespace HostHeap {

bool separate(const std::string& hostModule, std::string& error);

}  // namespace HostHeap
