/*
 * Copies a loaded collection's header, presets and parameter dictionaries into an Inspection, and
 * gathers the library's log records while a LogCapture lives. readBack goes through the presets by
 * index, and readPreset copies a record and has readDictionary turn its three dictionaries into
 * parameters. Texts and item bytes are copied into strings. LogCapture works apart from this: it
 * gives the host its own address, and LogSink writes through it.
 */
#include "core/host_readback.h"

#include <cstring>

#include "varnix/kestrin/object_ptr.h"
#include "kestrin_standin/standin.h"

namespace Varnix::Inspection {

struct LogSink {
    static void KESTRIN_CDECL collect(void* context, int32_t severity, const char*, const char* text, const char*,
                                      int32_t) {
        // The host calls this through a plain function pointer, so no exception may leave it;
        // push_back can throw when memory runs out.
        try {
            static_cast<LogCapture*>(context)->records.push_back({static_cast<Kestrin::LogSeverity>(severity), text});
        } catch (...) {
            // A record that cannot be kept is lost; the load goes on regardless.
        }
    }
};

namespace {

using Kestrin::CObjectPtr;

// The library writes errors and warnings; the warnings' level lets both through.
constexpr int32_t kEveryLibraryRecord = Kestrin::LOG_WARNING;

// Stops at the end of the field, so a text that fills all kTextFieldSize characters needs no
// terminating zero.
std::string fieldText(const char* field) {
    return std::string(field, strnlen(field, kTextFieldSize));
}

std::vector<Parameter> readDictionary(Kestrin::IDictionary* dictionary) {
    std::vector<Parameter> parameters;
    const int32_t count = kestrinDictionaryItemCount(dictionary);
    for (int32_t index = 0; index < count; ++index) {
        KestrinItemView item;
        if (kestrinDictionaryItemAt(dictionary, static_cast<uint32_t>(index), &item) != 0) continue;
        // Built from pointer and length, since the bytes of an integer item can hold zeros.
        parameters.push_back({item.key, static_cast<Kestrin::ItemType>(item.type), std::string(static_cast<const char*>(item.bytes), item.length)});
    }
    return parameters;
}

PresetView readPreset(IPreset& preset) {
    const PresetData& data = *preset.getData();
    PresetView view;
    view.name = fieldText(data.name);
    view.category = fieldText(data.category);
    view.id = fieldText(data.id);
    view.extension = fieldText(data.extension);
    view.description = fieldText(data.desc);
    view.rank = data.rank;
    view.streamFlags = data.streamFlags;
    CObjectPtr<Kestrin::IDictionary> container, audio, video;
    preset.getContainerParams(container.put());
    preset.getAudioParams(audio.put());
    preset.getVideoParams(video.put());
    view.container = readDictionary(container.get());
    view.audio = readDictionary(audio.get());
    view.video = readDictionary(video.get());
    return view;
}

}  // namespace

LogCapture::LogCapture(std::vector<LogRecord>& captured) : records(captured) {
    previousLevel = kestrinGetLogLevel();
    kestrinSetLogLevel(kEveryLibraryRecord);
    kestrinSetLogSink(&LogSink::collect, this);
}

LogCapture::~LogCapture() {
    // The sink goes first, as its context is this object. It is set to none, not to an earlier
    // sink, so captures must not overlap.
    kestrinSetLogSink(nullptr, nullptr);
    kestrinSetLogLevel(previousLevel);
}

void readBack(IPresetCollection& collection, Inspection& inspection) {
    const PresetCollectionData& data = *collection.getData();
    inspection.header.version = fieldText(data.version);
    inspection.header.categories = fieldText(data.categories);
    inspection.header.defaultPreset = data.defaultPreset;
    inspection.header.defaultCategory = fieldText(data.defaultCategory);
    const int32_t count = collection.getCount();
    for (int32_t index = 0; index < count; ++index) {
        CObjectPtr<IPreset> preset;
        // A preset that cannot be fetched is left out, so a position in hostPresets need not be
        // the preset's index.
        if (collection.getPreset(static_cast<uint32_t>(index), preset.put()) == OK) {
            inspection.hostPresets.push_back(readPreset(*preset));
        }
    }
}

}  // namespace Varnix::Inspection
