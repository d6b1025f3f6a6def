// DLL code that takes a recursive mutex of its own: the build must refuse it.
#include <mutex>

std::recursive_mutex ownLock;

void touch() {
    const std::lock_guard<std::recursive_mutex> held(ownLock);
}
