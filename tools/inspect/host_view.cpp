/*
 * Loads a collection through the library itself and copies what a host would get: the result, the
 * log, the header and the presets with their parameters. loadThroughLibrary captures log records
 * during the load, then reads the collection through its interfaces. When the load fails, the view
 * holds just the result and the log.
 */
#include "host_view.h"

#include <cstring>

#include "kestrin/object_ptr.h"
#include "kestrin_standin/standin.h"
#include "varnix/varnix.h"

namespace Inspect {
namespace {

using Kestrin::CObjectPtr;

// The library writes errors (3) and warnings (4); level 4 lets both through.
constexpr int32_t kEveryLibraryRecord = 4;

// Routes the stand-in's log records into a list for as long as it lives.
class LogCapture {
public:
    // Saves the old level before raising it, so that the destructor can put it back. The sink is
    // given this object's address, which is why copying is ruled out and the object must live
    // until the sink is removed.
    explicit LogCapture(std::vector<LogRecord>& captured) : records(captured) {
        previousLevel = kestrinGetLogLevel();
        kestrinSetLogLevel(kEveryLibraryRecord);
        kestrinSetLogSink(&LogCapture::collect, this);
    }
    ~LogCapture() {
        // The sink goes first, so no record can arrive through a pointer to an object that is
        // gone. Afterwards no sink is set.
        kestrinSetLogSink(nullptr, nullptr);
        kestrinSetLogLevel(previousLevel);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

private:
    static void KESTRIN_CDECL collect(void* context, int32_t severity, const char*, const char* text, const char*,
                                      int32_t) {
        // The library calls this through a plain function pointer, so an exception, such as one
        // from a full memory, must not leave it.
        try {
            static_cast<LogCapture*>(context)->records.push_back({severity, text});
        } catch (...) {
            // A record that cannot be kept is lost; the load goes on regardless.
        }
    }

    std::vector<LogRecord>& records;
    int32_t previousLevel = 0;
};

// The length is bounded by the field size, so a field filled to its last byte without a closing
// null is not read past its end.
std::string fieldText(const char* field) {
    return std::string(field, strnlen(field, Varnix::kTextFieldSize));
}

std::vector<Parameter> readDictionary(Kestrin::IDictionary* dictionary) {
    std::vector<Parameter> parameters;
    const int32_t count = kestrinDictionaryItemCount(dictionary);
    for (int32_t index = 0; index < count; ++index) {
        KestrinItemView item;
        // An item that cannot be read is left out, so the list may be shorter than count.
        if (kestrinDictionaryItemAt(dictionary, static_cast<uint32_t>(index), &item) != 0) continue;
        // Copied by length, not up to a null, so values with zero bytes inside stay whole.
        parameters.push_back({item.key, item.type, std::string(static_cast<const char*>(item.bytes), item.length)});
    }
    return parameters;
}

// Fixed fields come from the preset's data block, while the three parameter sets are fetched as
// separate dictionaries. The pointers hold these until their items have been copied.
PresetView readPreset(Varnix::IPreset& preset) {
    const Varnix::PresetData& data = *preset.getData();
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

HeaderView readHeader(const Varnix::PresetCollectionData& data) {
    HeaderView header;
    header.version = fieldText(data.version);
    header.categories = fieldText(data.categories);
    header.defaultPreset = data.defaultPreset;
    header.defaultCategory = fieldText(data.defaultCategory);
    return header;
}

}  // namespace

HostView loadThroughLibrary(const std::string& path) {
    HostView view;
    CObjectPtr<Varnix::IPresetCollection> collection;
    {
        // The inner block ends the capture right after the load, so records written while the
        // presets are read below do not enter view.log.
        LogCapture capture(view.log);
        view.result = loadPresetCollection(path.c_str(), collection.put());
    }
    if (view.result != Varnix::OK || !collection) return view;
    view.header = readHeader(*collection->getData());
    const int32_t count = collection->getCount();
    for (int32_t index = 0; index < count; ++index) {
        CObjectPtr<Varnix::IPreset> preset;
        // A preset the library refuses is skipped, so after a refusal the places in view.presets
        // no longer match the library's indexes.
        if (collection->getPreset(static_cast<uint32_t>(index), preset.put()) == Varnix::OK) {
            view.presets.push_back(readPreset(*preset));
        }
    }
    return view;
}

}  // namespace Inspect
