// A host built for the MSVC ABI (clang --target=i686-pc-windows-msvc, lld-link,
// no C or C++ runtime: kernel32 and version.dll only) that drives varnix.dll and
// kestrin.dll, both built for the MinGW ABI, through their interfaces. It shows
// that the two compilers agree on the operation tables and on the calling
// convention of the operations (thiscall) and of the exports (cdecl). It also
// prints the version resource of the varnix.dll it loaded and reads the first
// preset's video codec by the key and identifier names of varnix/names.h.
//
//   msvc-host.exe FILE    prints one line per check, "ok" or "FAIL", and exits
//                         with the number of failures
#include "varnix/kestrin/services.h"
#include "kestrin_standin/standin.h"
#include "varnix/names.h"
#include "varnix/varnix.h"

// The few kernel32 functions the host needs, declared here: the mingw-w64
// windows.h expects a GNU target.
extern "C" {
__declspec(dllimport) void* __stdcall GetStdHandle(unsigned long handle);
__declspec(dllimport) int __stdcall WriteFile(void* file, const void* buffer, unsigned long length,
                                              unsigned long* written, void* overlapped);
__declspec(dllimport) char* __stdcall GetCommandLineA();
__declspec(dllimport) __declspec(noreturn) void __stdcall ExitProcess(unsigned int code);
__declspec(dllimport) void* __stdcall GetModuleHandleA(const char* name);
__declspec(dllimport) unsigned long __stdcall GetModuleFileNameA(void* module, char* path, unsigned long size);
__declspec(dllimport) unsigned long __stdcall GetFileVersionInfoSizeA(const char* path, unsigned long* handle);
__declspec(dllimport) int __stdcall GetFileVersionInfoA(const char* path, unsigned long handle, unsigned long size,
                                                        void* data);
__declspec(dllimport) int __stdcall VerQueryValueA(const void* block, const char* subBlock, void** buffer,
                                                   unsigned int* length);
}

namespace {

constexpr unsigned long kStandardOutput = static_cast<unsigned long>(-11);
int failures = 0;

void print(const char* text) {
    unsigned long written;
    unsigned long length = 0;
    while (text[length]) ++length;
    WriteFile(GetStdHandle(kStandardOutput), text, length, &written, nullptr);
}

void printNumber(long value) {
    char digits[16];
    char* end = digits + sizeof digits - 1;
    *end = 0;
    bool negative = value < 0;
    unsigned long magnitude = negative ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        *--end = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (negative) *--end = '-';
    print(end);
}

void check(bool good, const char* what) {
    print(good ? "ok   " : "FAIL ");
    print(what);
    print("\n");
    if (!good) ++failures;
}

bool sameText(const char* a, const char* b) {
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}

// The last argument of the command line, quotes removed, in place.
char* lastArgument(char* line) {
    char* last = nullptr;
    while (*line) {
        while (*line == ' ' || *line == '\t') ++line;
        if (!*line) break;
        bool quoted = *line == '"';
        if (quoted) ++line;
        last = line;
        while (*line && (quoted ? *line != '"' : (*line != ' ' && *line != '\t'))) ++line;
        if (*line) *line++ = 0;
    }
    return last;
}

int32_t readInt(const void* bytes) {
    const unsigned char* b = static_cast<const unsigned char*>(bytes);
    return static_cast<int32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24));
}

// Operations of every table position a host or varnix.dll uses, on the stand-in's
// own dictionary, item and logger.
int sinkCalls = 0;
void KESTRIN_CDECL countRecord(void* context, int32_t severity, const char*, const char* text, const char*,
                               int32_t line) {
    if (context == &sinkCalls && severity == 3 && sameText(text, "from the MSVC host") && line == 42) ++sinkCalls;
}

void checkHostServices() {
    Kestrin::IDictionary* dictionary = nullptr;
    check(createDictionary(&dictionary) == 0 && dictionary, "createDictionary (cdecl export)");
    Kestrin::IDictionaryItem* item = nullptr;
    check(dictionary->addItem("Answer", Kestrin::ItemType::Binary, &item) == 0 && item, "IDictionary::addItem (slot 3)");
    Kestrin::ItemInfo info = {0, Kestrin::ItemType::String};
    item->getInfo(&info);
    check(info.type == Kestrin::ItemType::Binary, "IDictionaryItem::getInfo (slot 2)");
    const unsigned char value[4] = {42, 0, 0, 0};
    item->setValue(value, 4);
    check(item->release() == 1, "IDictionaryItem::release (slot 1): the dictionary keeps its own reference");
    KestrinItemView view;
    check(kestrinDictionaryItemAt(dictionary, 0, &view) == 0 && sameText(view.key, "Answer") && view.length == 4 &&
              readInt(view.bytes) == 42,
          "IDictionaryItem::setValue (slot 5) stored 42");
    check(dictionary->addRef() == 2 && dictionary->release() == 1, "IDictionary::addRef/release (slots 0, 1)");
    dictionary->release();

    Kestrin::ILogger* logger = nullptr;
    check(createLogger(&logger) == 0 && logger, "createLogger (cdecl export)");
    kestrinSetLogLevel(3);
    check(logger->getLevel() == 3, "ILogger::getLevel (slot 8)");
    kestrinSetLogSink(countRecord, &sinkCalls);
    logger->write(3, "Host", "from the MSVC host", "msvc_host.cpp", 42);
    kestrinSetLogSink(nullptr, nullptr);
    kestrinSetLogLevel(4);
    check(sinkCalls == 1, "ILogger::write (slot 3) with five arguments");
    logger->release();
}

// The fixed part of a version resource (VS_FIXEDFILEINFO), as far as it is read here.
struct FixedFileInfo {
    unsigned long signature;
    unsigned long structVersion;
    unsigned long fileVersionMS;
    unsigned long fileVersionLS;
};

// The version resource of the varnix.dll this process loaded, read through the
// module handle; no export of the library is needed.
void printLoadedVersion() {
    static char path[260];
    static unsigned char info[16384];
    void* module = GetModuleHandleA("varnix.dll");
    unsigned long ignored = 0;
    const bool named = module && GetModuleFileNameA(module, path, sizeof path) != 0;
    const unsigned long size = named ? GetFileVersionInfoSizeA(path, &ignored) : 0;
    FixedFileInfo* fixed = nullptr;
    unsigned int length = 0;
    const bool read = size > 0 && size <= sizeof info && GetFileVersionInfoA(path, 0, size, info) &&
                      VerQueryValueA(info, "\\", reinterpret_cast<void**>(&fixed), &length) && length >= sizeof *fixed;
    check(read, "the version resource of the loaded varnix.dll");
    if (!read) return;
    print("     varnix.dll version ");
    printNumber(static_cast<long>(fixed->fileVersionMS >> 16));
    print(".");
    printNumber(static_cast<long>(fixed->fileVersionMS & 0xffff));
    print(".");
    printNumber(static_cast<long>(fixed->fileVersionLS >> 16));
    print(".");
    printNumber(static_cast<long>(fixed->fileVersionLS & 0xffff));
    print(" (its version resource)\n");
}

// The first 32-bit value of the item `key` of the stand-in's dictionary, or `missing`.
int32_t firstInteger(Kestrin::IDictionary* dictionary, const char* key, int32_t missing) {
    const int32_t count = kestrinDictionaryItemCount(dictionary);
    for (int32_t index = 0; index < count; ++index) {
        KestrinItemView item;
        if (kestrinDictionaryItemAt(dictionary, static_cast<uint32_t>(index), &item) == 0 && sameText(item.key, key) &&
            item.length >= 4)
            return readInt(item.bytes);
    }
    return missing;
}

void checkCollection(const char* path) {
    Varnix::IPreset* preset = nullptr;
    check(createPreset(&preset) == Varnix::OK && preset, "createPreset");
    check(preset->addRef() == 2 && preset->release() == 1, "IPreset::addRef/release (slots 0, 1)");
    preset->release();

    Varnix::IPresetCollection* collection = nullptr;
    check(loadPresetCollection(path, &collection) == Varnix::OK && collection, "loadPresetCollection");
    if (!collection) return;
    print("     presets: ");
    printNumber(collection->getCount());
    print("\n");
    check(collection->getCount() > 0, "IPresetCollection::getCount (slot 4)");
    check(collection->getPreset(static_cast<uint32_t>(collection->getCount()), &preset) == Varnix::OUT_OF_RANGE,
          "IPresetCollection::getPreset (slot 5) past the end");
    check(collection->getPreset(0, &preset) == Varnix::OK && preset, "IPresetCollection::getPreset (slot 5)");
    const Varnix::PresetData* data = preset->getData();
    print("     first preset: ");
    print(data->name);
    print(", rank ");
    printNumber(data->rank);
    print(", streams ");
    printNumber(static_cast<long>(data->streamFlags));
    print("\n");
    check(data->name[0] != 0, "IPreset::getData (slot 2)");
    Kestrin::IDictionary* video = nullptr;
    check(preset->getVideoParams(&video) == Varnix::OK && video, "IPreset::getVideoParams (slot 6)");
    KestrinItemView first;
    check(video && kestrinDictionaryItemAt(video, 0, &first) == 0 && sameText(first.key, Varnix::KEY_CODEC),
          "the video dictionary starts with Codec (KEY_CODEC)");
    if (video) {
        const int32_t codec = firstInteger(video, Varnix::KEY_CODEC, Varnix::CODEC_NONE);
        print("     first preset's video codec: ");
        if (codec == Varnix::CODEC_H264) {
            print("CODEC_H264\n");
        } else {
            printNumber(codec);
            print("\n");
        }
    }
    if (video) video->release();
    Kestrin::IDictionary* container = nullptr;
    check(preset->getContainerParams(&container) == Varnix::OK && container &&
              kestrinDictionaryItemCount(container) == 1,
          "IPreset::getContainerParams (slot 4) holds MediaFormat");
    if (container) container->release();
    preset->release();
    check(collection->release() == 0, "IPresetCollection::release (slot 1) destroys the collection");
}

}  // namespace

extern "C" void __cdecl hostEntry() {
    char* path = lastArgument(GetCommandLineA());
    checkHostServices();
    printLoadedVersion();
    if (path) checkCollection(path);
    check(kestrinLiveObjectCount() == 0, "every object was released");
    ExitProcess(static_cast<unsigned int>(failures));
}
