/*
 * Makes one library call as a host would and reduces everything readable from the result to a
 * digest that callers compare between runs. The out pointer starts at a marker value, which shows
 * whether the callee wrote it. On OK the object is read through its getters in a fixed order, down
 * to the dictionary items, and then released.
 */
#include "host_calls.h"

namespace HostCalls {
namespace {

using HostUnderTest::exports;
using Varnix::IPreset;
using Varnix::IPresetCollection;
using Varnix::OK;
using Varnix::Result;

template <class T>
T* sentinel() {
    // Only compared, not dereferenced. It is not null, so a callee that writes null still counts
    // as having touched the pointer.
    return reinterpret_cast<T*>(uintptr_t{0x5a5a5a50});
}

// FNV-1a over what a host reads back.
struct Digest {
    uint64_t value = 1469598103934665603ull;
    void add(const void* bytes, std::size_t length) {
        for (std::size_t i = 0; i < length; ++i) {
            value = (value ^ static_cast<const unsigned char*>(bytes)[i]) * 1099511628211ull;
        }
    }
};

void addDictionary(Digest& digest, Kestrin::IDictionary* dictionary) {
    // A missing dictionary adds -1 where an empty one adds 0, so the two stay distinct; with -1
    // the loop below does not run.
    const int32_t count = dictionary ? exports().itemCount(dictionary) : -1;
    digest.add(&count, sizeof count);
    for (int32_t i = 0; i < count; ++i) {
        KestrinItemView view{};
        exports().itemAt(dictionary, static_cast<uint32_t>(i), &view);
        digest.add(view.key, std::char_traits<char>::length(view.key));
        digest.add(&view.type, sizeof view.type);
        digest.add(view.bytes, view.length);
    }
}

// Everything a host can read from a preset: the record and the three dictionaries.
void addPreset(Digest& digest, IPreset* preset) {
    digest.add(preset->getData(), sizeof(Varnix::PresetData));
    Result (IPreset::*const getters[])(Kestrin::IDictionary**) = {
        &IPreset::getAudioParams, &IPreset::getVideoParams, &IPreset::getContainerParams};
    for (auto getter : getters) {
        Kestrin::IDictionary* dictionary = nullptr;
        (preset->*getter)(&dictionary);
        addDictionary(digest, dictionary);
        if (dictionary) dictionary->release();
    }
}

}  // namespace

void loadAndRead(const std::string& path, CallReport& report) {
    IPresetCollection* collection = sentinel<IPresetCollection>();
    report.result = exports().loadPresetCollection(path.c_str(), &collection);
    report.pointerUntouched = collection == sentinel<IPresetCollection>();
    // On this return presets and digest keep the report's defaults of 0, and nothing is released.
    if (report.result != OK || report.pointerUntouched || !collection) return;
    Digest digest;
    digest.add(collection->getData(), sizeof(Varnix::PresetCollectionData));
    report.presets = collection->getCount();
    for (int32_t i = 0; i < report.presets; ++i) {
        IPreset* preset = nullptr;
        // A preset that cannot be fetched adds nothing to the digest, while report.presets still
        // holds the full count.
        if (collection->getPreset(static_cast<uint32_t>(i), &preset) != OK || !preset) continue;
        addPreset(digest, preset);
        preset->release();
    }
    report.digest = digest.value;
    collection->release();
}

// The path is ignored; the parameter is there to match Operation, so the same sweep can drive both
// calls.
void createAndRead(const std::string&, CallReport& report) {
    IPreset* preset = sentinel<IPreset>();
    report.result = exports().createPreset(&preset);
    report.pointerUntouched = preset == sentinel<IPreset>();
    if (report.result != OK || report.pointerUntouched || !preset) return;
    Digest digest;
    addPreset(digest, preset);
    report.digest = digest.value;
    preset->release();
}

}  // namespace HostCalls
