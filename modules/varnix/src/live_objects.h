// How many of the library's own objects (presets, collections) are alive: on
// Windows the DLL names the count when it is unloaded with objects still alive,
// whose later release would run code that is gone (windows/dll_main.cpp).
// Elsewhere nothing is counted.
#pragma once

namespace Varnix {

// A member of each counted object; it takes no room in the object.
class LiveObject {
public:
#if defined(_WIN32)
    LiveObject() noexcept;
    ~LiveObject();
#else
    LiveObject() noexcept = default;
#endif
    LiveObject(const LiveObject&) = delete;
    LiveObject& operator=(const LiveObject&) = delete;

    static long count() noexcept;
};

}  // namespace Varnix
