/*
 * Runs two loaders over one file, one after the other, and compares what each gave the host. Each
 * run has its own HostRecording and is reduced to an Observed, which holds plain copies and so
 * outlives both the collection and the recording. The comparison goes from coarse to fine and
 * stops at the first mismatch, which comes back as text; an empty text means agreement and
 * anything else is thrown.
 */
#include "floor_check.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "host_recording.h"

namespace VarnixBench {
namespace {

struct Observed {
    bool loaded = false;
    std::vector<std::string> events;
    std::string records;  // the header record, then every preset's, as bytes
    std::size_t leftAlive = 0;
};

void appendRecords(Varnix::IPresetCollection& collection, std::string& out) {
    const auto* header = reinterpret_cast<const char*>(collection.getData());
    out.append(header, sizeof(Varnix::PresetCollectionData));
    const int32_t count = collection.getCount();
    for (int32_t i = 0; i < count; ++i) {
        Varnix::IPreset* preset = nullptr;
        // A preset that cannot be fetched adds no bytes, so if just one loader fails on it the two
        // record strings differ in size.
        if (collection.getPreset(static_cast<uint32_t>(i), &preset) != Varnix::OK || !preset) continue;
        out.append(reinterpret_cast<const char*>(preset->getData()), sizeof(Varnix::PresetData));
        preset->release();
    }
}

template <class Load>
Observed observe(Load load) {
    // The recording must exist before load() runs, because the host hands out recorded objects
    // only while one is alive.
    Observed observed;
    HostRecording recording;
    if (Varnix::IPresetCollection* collection = load()) {
        observed.loaded = true;
        appendRecords(*collection, observed.records);
        // The collection is released before the events and the live count are read, so the frees
        // it causes are recorded too and objects it still held do not count as left over.
        collection->release();
    }
    observed.events = recording.events();
    observed.leftAlive = recording.alive();
    return observed;
}

std::string firstRecordDifference(const std::string& library, const std::string& floor) {
    if (library.size() != floor.size())
        return "the records differ in size: " + std::to_string(library.size()) + " against " +
               std::to_string(floor.size()) + " bytes";
    // The sizes are equal here, so one index serves both strings. The offset counts from the
    // header record: with a 100-byte header and 40-byte presets, byte 190 would be byte 10 of the
    // preset at index 2.
    for (std::size_t i = 0; i < library.size(); ++i) {
        if (library[i] != floor[i]) return "the records differ at byte " + std::to_string(i);
    }
    return {};
}

std::string firstDifference(const Observed& library, const Observed& floor) {
    if (library.loaded != floor.loaded)
        return library.loaded ? "the library loads the file, the floor does not"
                              : "the floor loads the file, the library does not";
    const std::size_t common = std::min(library.events.size(), floor.events.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (library.events[i] != floor.events[i])
            return "host call " + std::to_string(i) + ": the library's [" + library.events[i] + "], the floor's [" +
                   floor.events[i] + "]";
    }
    // Reached when the shorter list is a prefix of the longer: 5 events against 7 with the same
    // first five pass the loop and are told apart here.
    if (library.events.size() != floor.events.size())
        return "host calls: the library makes " + std::to_string(library.events.size()) + ", the floor " +
               std::to_string(floor.events.size());
    if (library.leftAlive != 0 || floor.leftAlive != 0) return "host objects were left alive";
    return firstRecordDifference(library.records, floor.records);
}

}  // namespace

void requireFloorMatchesLibrary(const char* path, LoadPresetCollectionFn library, FloorIntegers integers) {
    const Observed fromLibrary = observe([&] {
        Varnix::IPresetCollection* collection = nullptr;
        // A failed load becomes null, the same signal the floor gives, so observe can treat both
        // alike.
        return library(path, &collection) == Varnix::OK ? collection : nullptr;
    });
    const Observed fromFloor = observe([&] { return loadContractFloor(path, integers); });
    const std::string difference = firstDifference(fromLibrary, fromFloor);
    if (!difference.empty()) {
        throw std::runtime_error(std::string("the contract floor") +
                                 (integers == FloorIntegers::FromChars ? " (std::from_chars)" : "") +
                                 " gives the host something else than the library for " + path + ": " + difference);
    }
}

}  // namespace VarnixBench
