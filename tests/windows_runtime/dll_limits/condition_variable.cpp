// DLL code that waits on a condition variable of its own: the build must refuse it.
#include <condition_variable>
#include <mutex>

std::mutex lock;
std::condition_variable changed;

void waitFor(const bool& ready) {
    std::unique_lock<std::mutex> held(lock);
    changed.wait(held, [&] { return ready; });
}
