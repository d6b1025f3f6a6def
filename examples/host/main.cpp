// Loads a preset collection, lists its presets with their parameters, counts the
// presets with H.264 video (the codec item found by its key and compared with its
// identifier, both from varnix/names.h), and gives every reference back. First it
// says which Varnix library it runs with. Usage: varnix-host FILE
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "varnix/kestrin/object_ptr.h"
#include "kestrin_standin/standin.h"
#include "library_version.h"
#include "varnix/names.h"
#include "varnix/varnix.h"

using Kestrin::CObjectPtr;

namespace {

// Texts from the file, shown so that a terminal never obeys them: control
// characters (C0, DEL, and C1 in UTF-8) as \xNN.
void printText(const char* text, std::size_t length) {
    for (std::size_t at = 0; at < length; ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const auto next = at + 1 < length ? static_cast<unsigned char>(text[at + 1]) : 0u;
        if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
            std::printf("\\xc2\\x%02x", next);
            ++at;
        } else if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
            std::printf("\\x%02x", byte);
        } else {
            std::putchar(byte);
        }
    }
}

void printText(const char* text) { printText(text, std::strlen(text)); }

// The stand-in hands out each item's bytes; the type says how to read them.
void printValue(const KestrinItemView& item) {
    if (item.type == static_cast<int32_t>(Kestrin::ItemType::String)) {
        std::putchar('"');
        printText(static_cast<const char*>(item.bytes), item.length);
        std::putchar('"');
        return;
    }
    const char* separator = item.type == static_cast<int32_t>(Kestrin::ItemType::Rational) ? ":" : "|";
    for (uint32_t offset = 0; offset + 4 <= item.length; offset += 4) {
        int32_t value;
        std::memcpy(&value, static_cast<const char*>(item.bytes) + offset, sizeof value);
        std::printf("%s%ld", offset ? separator : "", static_cast<long>(value));
    }
}

void printDictionary(const char* title, Kestrin::IDictionary* dictionary) {
    int32_t count = kestrinDictionaryItemCount(dictionary);
    for (int32_t index = 0; index < count; ++index) {
        KestrinItemView item;
        if (kestrinDictionaryItemAt(dictionary, static_cast<uint32_t>(index), &item) != 0) continue;
        std::printf("    %s.%s = ", title, item.key);
        printValue(item);
        std::printf("\n");
    }
}

// The first 32-bit value of the item `key`, or `missing` when there is none.
int32_t firstInteger(Kestrin::IDictionary* dictionary, const char* key, int32_t missing) {
    const int32_t count = kestrinDictionaryItemCount(dictionary);
    for (int32_t index = 0; index < count; ++index) {
        KestrinItemView item;
        if (kestrinDictionaryItemAt(dictionary, static_cast<uint32_t>(index), &item) != 0) continue;
        if (std::strcmp(item.key, key) != 0 || item.length < 4) continue;
        int32_t value;
        std::memcpy(&value, item.bytes, sizeof value);
        return value;
    }
    return missing;
}

bool hasH264Video(Varnix::IPreset& preset) {
    CObjectPtr<Kestrin::IDictionary> video;
    preset.getVideoParams(video.put());
    return video && firstInteger(video.get(), Varnix::KEY_CODEC, Varnix::CODEC_NONE) == Varnix::CODEC_H264;
}

void printPreset(Varnix::IPreset& preset) {
    const Varnix::PresetData& data = *preset.getData();
    std::printf("  [");
    printText(data.category);
    std::printf("] ");
    printText(data.name);
    std::printf(" (id ");
    printText(data.id);
    std::printf(", .");
    printText(data.extension);
    std::printf(", rank %ld, streams %lu)\n", static_cast<long>(data.rank), static_cast<unsigned long>(data.streamFlags));
    // Each getter hands out one new reference; the holders give it back.
    CObjectPtr<Kestrin::IDictionary> container, audio, video;
    preset.getContainerParams(container.put());
    preset.getAudioParams(audio.put());
    preset.getVideoParams(video.put());
    printDictionary("container", container.get());
    printDictionary("audio", audio.get());
    printDictionary("video", video.get());
}

// Flushes a stream; false (with the reason in `error`) when something written to it was lost.
bool flushed(std::FILE* stream, int& error) {
    errno = 0;
    if (std::fflush(stream) == 0 && !std::ferror(stream)) return true;
    error = errno != 0 ? errno : EIO;
    return false;
}

// A listing or a log that did not reach its stream (a full disk, a closed
// stream) makes the run fail, said on the other stream if that one still works.
int withWriteErrors(int status) {
    int outError = 0, errError = 0;
    const bool outWritten = flushed(stdout, outError);
    const bool errWritten = flushed(stderr, errError);
    if (!outWritten) {
        std::fprintf(stderr, "varnix-host: cannot write to standard output: %s\n", std::strerror(outError));
        std::fflush(stderr);
    }
    if (!errWritten) {
        std::fprintf(stdout, "varnix-host: cannot write to standard error: %s\n", std::strerror(errError));
        std::fflush(stdout);
    }
    return outWritten && errWritten ? status : 1;
}

int listCollection(const char* path) {
    {
        CObjectPtr<Varnix::IPresetCollection> collection;
        if (loadPresetCollection(path, collection.put()) != Varnix::OK) {
            std::fprintf(stderr, "varnix-host: cannot load %s (the log above says why)\n", path);
            return 1;
        }
        const Varnix::PresetCollectionData& header = *collection->getData();
        std::printf("collection version \"");
        printText(header.version);
        std::printf("\", categories \"");
        printText(header.categories);
        std::printf("\", default preset %ld, default category \"", static_cast<long>(header.defaultPreset));
        printText(header.defaultCategory);
        std::printf("\"\n");
        int32_t count = collection->getCount();
        std::printf("%ld presets\n", static_cast<long>(count));
        long withH264 = 0;
        for (int32_t index = 0; index < count; ++index) {
            CObjectPtr<Varnix::IPreset> preset;
            if (collection->getPreset(static_cast<uint32_t>(index), preset.put()) != Varnix::OK) continue;
            printPreset(*preset);
            if (hasH264Video(*preset)) ++withH264;
        }
        std::printf("presets with H.264 video (Codec item = CODEC_H264): %ld\n", withH264);
    }
    // Every collection, preset and dictionary has been released by now.
    std::printf("live stand-in objects after release: %ld\n", static_cast<long>(kestrinLiveObjectCount()));
    return kestrinLiveObjectCount() == 0 ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
        std::fprintf(argc == 2 ? stdout : stderr, "usage: varnix-host FILE\nLists the presets of a preset collection file.\n");
        return withWriteErrors(argc == 2 ? 0 : 2);
    }
    printLibraryVersion(stdout);
    return withWriteErrors(listCollection(argv[1]));
}
