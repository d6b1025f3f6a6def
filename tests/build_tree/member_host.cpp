// Calls the archive member's function, which throws; exits 0 when the exception
// is caught here, as it must be when the member's unwind record was linked.
#include <cstdio>
#include <stdexcept>

int callThrower(int value);

int main() {
    try {
        callThrower(1);
    } catch (const std::runtime_error& error) {
        std::printf("caught: %s\n", error.what());
        return 0;
    }
    std::printf("callThrower returned without throwing\n");
    return 1;
}
