// DLL code with a plain mutex, which the DLLs' thread functions serve: it builds.
#include <mutex>

std::mutex lock;

void touch() {
    const std::lock_guard<std::mutex> held(lock);
}
