/*
 * Measures the unavoidable parts of a load: parsing and reading a document, allocating
 * preset-sized blocks, or both together. The walk adds up the lengths of the texts it reads and
 * calls a callback once per preset node, which is where the combined run hooks in its allocation.
 * The byte total and the written blocks are passed to Google Benchmark's barriers, so the
 * optimiser cannot drop the work.
 */
#include "baselines.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <pugixml.hpp>
#include <vector>

#include "preset_object.h"
#include "varnix/records.h"

namespace VarnixBench {
namespace {

constexpr const char* kHeaderAttributes[] = {"version", "categories", "defaultPreset", "defaultCategory"};
constexpr const char* kPresetAttributes[] = {"category", "name", "desc", "extension", "id", "rank"};
constexpr const char* kAudioElements[] = {"Codec", "SampleRate", "ChannelLayout", "Bitrate",
                                          "AdditionalCodecParam", "QScale"};
constexpr const char* kVideoElements[] = {"Codec", "AdditionalCodecParam", "Width", "Height", "Bitrate",
                                          "FrameFmt", "FrameRate", "DAR", "QScale"};

// Reading a text means touching all of its bytes, as copying or converting it would.
std::size_t readText(const char* text) noexcept {
    return std::strlen(text);
}

// The array length is deduced from the name table, so a table can grow without a count to keep in
// step. A missing attribute reads as an empty string in pugixml and adds 0 bytes.
template <std::size_t N>
std::size_t readAttributes(const pugi::xml_node& node, const char* const (&names)[N]) {
    std::size_t bytes = 0;
    for (const char* name : names) bytes += readText(node.attribute(name).value());
    return bytes;
}

template <std::size_t N>
std::size_t readElementTexts(const pugi::xml_node& stream, const char* const (&names)[N]) {
    std::size_t bytes = 0;
    for (const char* name : names) bytes += readText(stream.child(name).child_value());
    return bytes;
}

std::size_t readStreamTexts(const pugi::xml_node& preset) {
    std::size_t bytes = 0;
    for (pugi::xml_node stream = preset.child("Stream"); stream; stream = stream.next_sibling("Stream")) {
        const char* type = stream.attribute("type").value();
        // The match is a substring test and audio is tried first, so a type holding both words is
        // read as audio and one holding neither is skipped.
        if (std::strstr(type, "audio")) {
            bytes += readElementTexts(stream, kAudioElements);
        } else if (std::strstr(type, "video")) {
            bytes += readElementTexts(stream, kVideoElements);
        }
    }
    return bytes;
}

// Preset-sized objects, each with a full record written once, freed together.
class RecordObjects {
public:
    explicit RecordObjects(std::size_t expected) {
        // An expected count of 0 leaves the vector to grow as objects are added, which makes its
        // reallocations part of the measured cost.
        objects.reserve(expected);
        std::memset(&record, 0, sizeof record);
    }

    void addOne() {
        // This is raw memory with no constructor run; only the record at its end is written, so
        // the bytes before it stay uninitialised and must not be read.
        objects.emplace_back(static_cast<unsigned char*>(::operator new(presetObjectSize())));
        // The record sits after the object's header, as it does in a preset.
        std::memcpy(objects.back().get() + presetObjectSize() - sizeof record, &record, sizeof record);
        // Nothing reads the blocks back, so without this barrier the compiler could discard the
        // copy.
        benchmark::ClobberMemory();
    }

private:
    struct FreeBytes {
        // The blocks come from the global operator new, so they must go back through the matching
        // operator delete and not through the default delete of unique_ptr.
        void operator()(unsigned char* bytes) const noexcept { ::operator delete(bytes); }
    };
    std::vector<std::unique_ptr<unsigned char, FreeBytes>> objects;
    Varnix::PresetData record;
};

// Reads what the loader reads from the document; calls onPreset once per preset node.
template <class OnPreset>
int64_t walkDocument(const pugi::xml_document& document, OnPreset onPreset) {
    std::size_t bytes = readAttributes(document.select_node("/PresetCollection").node(), kHeaderAttributes);
    int64_t presets = 0;
    for (pugi::xml_node node = document.child("PresetCollection").first_child(); node; node = node.next_sibling()) {
        // Any child that is not a comment counts as a preset, whatever its name.
        if (node.type() == pugi::node_comment) continue;
        ++presets;
        onPreset();
        bytes += readAttributes(node, kPresetAttributes);
        bytes += readText(node.child("Container").child("MediaFormat").child_value());
        bytes += readStreamTexts(node);
    }
    benchmark::DoNotOptimize(bytes);
    return presets;
}

}  // namespace

int64_t parseAndWalk(const char* path) {
    pugi::xml_document document;
    if (!document.load_file(path, pugi::parse_full, pugi::encoding_auto)) return -1;
    return walkDocument(document, [] {});
}

int64_t parseWalkWithRecords(const char* path) {
    pugi::xml_document document;
    if (!document.load_file(path, pugi::parse_full, pugi::encoding_auto)) return -1;
    // Grown as the presets are found, as a loader that does not count them first grows its array.
    RecordObjects records(0);
    // The records are declared after the document and so destroyed before it, which keeps both
    // alive for the whole walk.
    return walkDocument(document, [&records] { records.addOne(); });
}

std::size_t presetObjectSize() noexcept {
    return sizeof(Varnix::CPreset);
}

void allocateRecords(std::size_t count) {
    RecordObjects records(count);
    for (std::size_t i = 0; i < count; ++i) records.addOne();
}

}  // namespace VarnixBench
