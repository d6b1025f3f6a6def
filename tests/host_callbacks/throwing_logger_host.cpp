// A host whose logger throws std::bad_alloc from write, the way one that formats
// a std::string does when memory is short, and which tries to catch it around
// the load. It says which of the three ends it reached; a process that ends
// before it says anything reached none.
#include <cstdio>
#include <new>

#include "kestrin_standin/standin.h"
#include "varnix/varnix.h"

namespace {

void KESTRIN_CDECL throwingSink(void*, int32_t, const char*, const char*, const char*, int32_t) {
    throw std::bad_alloc();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: throwing_logger_host DOCUMENT (one whose load writes a record)\n");
        return 2;
    }
    kestrinSetLogLevel(4);
    kestrinSetLogSink(throwingSink, nullptr);
    try {
        Varnix::IPresetCollection* collection = nullptr;
        const Varnix::Result result = loadPresetCollection(argv[1], &collection);
        const int presets = collection ? collection->getCount() : 0;
        if (collection) collection->release();
        std::printf("contained: the load answered %d with %d presets, %d host objects alive\n",
                    static_cast<int>(result), presets, static_cast<int>(kestrinLiveObjectCount()));
    } catch (const std::bad_alloc&) {
        std::printf("caught by the host\n");
    }
    std::fflush(stdout);
    return 0;
}
