// Loads collections through a built library and its stand-in Kestrin, as a host
// does, and prints everything the host gets, byte for byte: the result, every log
// record (severity, module, text, file, line) in order, the header record, each
// preset's record and the items of its three dictionaries in insertion order.
//
//   varnix_load_dump LIBRARY FILE...
//
// LIBRARY is libvarnix.so or varnix.dll; the stand-in Kestrin beside it is used.
// Two builds agree when their dumps of the same files are the same text.
#include <cstdint>
#include <cstdio>
#include <string>

#include "kestrin_standin/standin.h"
#include "varnix/varnix.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

typedef int32_t(KESTRIN_CDECL* ItemCountFn)(Kestrin::IDictionary*);
typedef int32_t(KESTRIN_CDECL* ItemAtFn)(Kestrin::IDictionary*, uint32_t, KestrinItemView*);
typedef void(KESTRIN_CDECL* SetLogSinkFn)(KestrinLogSink, void*);
typedef void(KESTRIN_CDECL* SetLogLevelFn)(int32_t);

struct Library {
    LoadPresetCollectionFn load = nullptr;
    ItemCountFn itemCount = nullptr;
    ItemAtFn itemAt = nullptr;
    SetLogSinkFn setLogSink = nullptr;
    SetLogLevelFn setLogLevel = nullptr;
};

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

#if defined(_WIN32)
// By full path, so the DLL's own imports are looked for in its folder first.
void* openLibrary(const std::string& path) {
    char full[MAX_PATH];
    const DWORD length = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    return reinterpret_cast<void*>(LoadLibraryExA(full, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}
void* findSymbol(void* handle, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}
const char* kServices = "kestrin.dll";
#else
void* openLibrary(const std::string& path) {
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}
void* findSymbol(void* handle, const char* name) {
    return dlsym(handle, name);
}
const char* kServices = "libkestrin.so";
#endif

template <class Fn>
bool find(void* handle, const char* name, Fn& out) {
    out = reinterpret_cast<Fn>(findSymbol(handle, name));
    if (!out) std::fprintf(stderr, "varnix_load_dump: no %s in the library\n", name);
    return out != nullptr;
}

// The stand-in Kestrin first, so the library binds to that one and not to one
// found beside this program.
bool openBoth(const std::string& path, Library& library) {
    void* services = openLibrary(folderOf(path) + kServices);
    void* varnix = services ? openLibrary(path) : nullptr;
    if (!varnix || !services) {
        std::fprintf(stderr, "varnix_load_dump: cannot load %s and the %s beside it\n", path.c_str(), kServices);
        return false;
    }
    return find(varnix, "loadPresetCollection", library.load) &&
           find(services, "kestrinDictionaryItemCount", library.itemCount) &&
           find(services, "kestrinDictionaryItemAt", library.itemAt) &&
           find(services, "kestrinSetLogSink", library.setLogSink) &&
           find(services, "kestrinSetLogLevel", library.setLogLevel);
}

void printHex(const void* bytes, std::size_t length) {
    const auto* at = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < length; ++i) std::printf("%02x", at[i]);
}

void KESTRIN_CDECL printRecord(void*, int32_t severity, const char* module, const char* text, const char* file,
                               int32_t line) {
    std::printf("log %d [%s] %s:%d ", static_cast<int>(severity), module ? module : "(null)", file ? file : "(null)",
                static_cast<int>(line));
    printHex(text, std::string(text ? text : "").size());
    std::printf("\n");
}

void printItems(const Library& library, const char* name, Kestrin::IDictionary* dictionary) {
    if (!dictionary) {
        std::printf("  %s: none\n", name);
        return;
    }
    const int32_t count = library.itemCount(dictionary);
    for (uint32_t i = 0; i < static_cast<uint32_t>(count); ++i) {
        KestrinItemView view{};
        if (library.itemAt(dictionary, i, &view) != 0) continue;
        std::printf("  %s %s %d ", name, view.key, static_cast<int>(view.type));
        printHex(view.bytes, view.length);
        std::printf("\n");
    }
    dictionary->release();
}

void printPreset(const Library& library, uint32_t index, Varnix::IPreset* preset) {
    std::printf("preset %u ", index);
    printHex(preset->getData(), sizeof(Varnix::PresetData));
    std::printf("\n");
    Kestrin::IDictionary* dictionary = nullptr;
    preset->getAudioParams(&dictionary);
    printItems(library, "audio", dictionary);
    dictionary = nullptr;
    preset->getVideoParams(&dictionary);
    printItems(library, "video", dictionary);
    dictionary = nullptr;
    preset->getContainerParams(&dictionary);
    printItems(library, "container", dictionary);
}

void dumpLoad(const Library& library, const char* path) {
    std::printf("file %s\n", path);
    Varnix::IPresetCollection* collection = nullptr;
    const Varnix::Result result = library.load(path, &collection);
    std::printf("result %d\n", static_cast<int>(result));
    if (result != Varnix::OK || !collection) return;
    std::printf("header ");
    printHex(collection->getData(), sizeof(Varnix::PresetCollectionData));
    std::printf("\n");
    const int32_t count = collection->getCount();
    for (uint32_t i = 0; i < static_cast<uint32_t>(count); ++i) {
        Varnix::IPreset* preset = nullptr;
        if (collection->getPreset(i, &preset) != Varnix::OK || !preset) continue;
        printPreset(library, i, preset);
        preset->release();
    }
    collection->release();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
        std::fprintf(argc < 3 ? stderr : stdout,
                     "usage: varnix_load_dump LIBRARY FILE...\n"
                     "Loads each FILE through LIBRARY (libvarnix.so or varnix.dll, with the stand-in Kestrin\n"
                     "beside it) and prints the result, log records, records and items byte for byte.\n");
        return argc < 3 ? 2 : 0;
    }
    Library library;
    if (!openBoth(argv[1], library)) return 1;
    library.setLogLevel(7);  // every record the library writes
    library.setLogSink(printRecord, nullptr);
    for (int i = 2; i < argc; ++i) dumpLoad(library, argv[i]);
    return 0;
}
