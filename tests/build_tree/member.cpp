// The archive member of the unwind-record test, compiled by GCC as libstdc++.a
// is: the template's function is a COMDAT function with its unwind record in a
// COMDAT section of its own, and the exception it throws must pass through it.
#include <stdexcept>

template <class T>
struct Thrower {
    static T run(T value) {
        if (value > 0) throw std::runtime_error("thrown in a COMDAT function");
        return value;
    }
};

int callThrower(int value) {
    return Thrower<int>::run(value);
}
