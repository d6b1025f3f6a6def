// The library's exports and the collection loader. Every log record the library
// writes is written here, so each carries this file's name and its own line.
#include <cstdint>
#include <cstring>
#include <exception>
#include <new>
#include <pugixml.hpp>

#include "dictionary_writer.h"
#include "exception_state.h"
#include "integer_text.h"
#include "kestrin/log_msg.h"
#include "kestrin/make_object.h"
#include "kestrin/object_ptr.h"
#include "log_record.h"
#include "log_sites.h"
#include "names.h"
#include "preset.h"
#include "preset_collection.h"
#include "record_text.h"
#include "stream_reader.h"
#include "varnix/varnix.h"

namespace Varnix {
namespace {

using Kestrin::CObjectPtr;
using Kestrin::IDictionary;
using Kestrin::LOG_ERROR;
using Kestrin::LOG_WARNING;

constexpr const char* kSourceFile = "modules/varnix/src/varnix.cpp";

void reportParseFailure(const char* path, const pugi::xml_parse_result& parsed) noexcept {
    writeLogRecord(LOG_ERROR, kSourceFile, __LINE__, "Failed to parse XML [", path, "]");
    writeLogRecord(LOG_ERROR, kSourceFile, __LINE__, "Error description: ", parsed.description());
    writeLogRecord(LOG_ERROR, kSourceFile, __LINE__, "Error offset: ", parsed.offset);
}

void reportLoadAborted(const char* path, const char* reason) noexcept {
    writeLogRecord(LOG_ERROR, kSourceFile, __LINE__, "Failed to load preset collection [", path, "]: ", reason);
}

// A null path is a file that cannot be opened: pugixml is not asked to open it.
pugi::xml_parse_result loadDocument(pugi::xml_document& document, const char* path) {
    if (!path) {
        pugi::xml_parse_result missing;
        missing.status = pugi::status_file_not_found;
        missing.offset = 0;
        return missing;
    }
    return document.load_file(path, pugi::parse_full, pugi::encoding_auto);
}

PresetCollectionData readHeader(const pugi::xml_node& header) noexcept {
    PresetCollectionData data;
    copyTextField(data.version, header.attribute("version").value());
    copyTextField(data.categories, header.attribute("categories").value());
    data.defaultPreset = parseDefaultPreset(header.attribute("defaultPreset").value());
    copyTextField(data.defaultCategory, header.attribute("defaultCategory").value());
    return data;
}

// The attributes a preset node is read for, in the order of their fields.
enum PresetAttribute { CATEGORY, NAME, DESC, EXTENSION, ID, RANK, PRESET_ATTRIBUTE_COUNT };
constexpr const char* kPresetAttributeNames[PRESET_ATTRIBUTE_COUNT] = {"category", "name", "desc",
                                                                      "extension", "id", "rank"};

// The value of each one's first occurrence, or the empty text, as attribute(name).value()
// gives it, gathered in one walk over the node's attributes instead of one per name.
void findPresetAttributes(const pugi::xml_node& node, const char* (&values)[PRESET_ATTRIBUTE_COUNT]) noexcept {
    bool found[PRESET_ATTRIBUTE_COUNT] = {};
    for (int i = 0; i < PRESET_ATTRIBUTE_COUNT; ++i) values[i] = "";
    for (pugi::xml_attribute attribute = node.first_attribute(); attribute; attribute = attribute.next_attribute()) {
        const char* name = attribute.name();
        for (int i = 0; i < PRESET_ATTRIBUTE_COUNT; ++i) {
            if (name[0] != kPresetAttributeNames[i][0] || std::strcmp(name, kPresetAttributeNames[i]) != 0) continue;
            if (!found[i]) values[i] = attribute.value();
            found[i] = true;
            break;  // the names differ
        }
    }
}

// Writes every byte of the record: each text field is filled to its end with the
// text and zero bytes, and streamFlags starts at 0 for readStreams to set bits in.
void readPresetAttributes(const pugi::xml_node& node, PresetData& data) noexcept {
    const char* values[PRESET_ATTRIBUTE_COUNT];
    findPresetAttributes(node, values);
    copyTextField(data.category, values[CATEGORY]);
    copyTextField(data.name, values[NAME]);
    copyTextField(data.desc, values[DESC]);
    copyTextField(data.extension, values[EXTENSION]);
    copyTextField(data.id, values[ID]);
    data.streamFlags = 0;
    data.rank = parseRank(values[RANK]);
}

// The first Container's first MediaFormat; no item when either is missing.
void readContainerFormat(const pugi::xml_node& node, IDictionary* containerParams) {
    const pugi::xml_node mediaFormat = node.child("Container").child("MediaFormat");
    if (!mediaFormat) return;
    const int32_t format = parseMediaFormat(mediaFormat.child_value());
    writeItem(containerParams, "MediaFormat", Kestrin::ItemType::Binary, &format, sizeof format);
}

}  // namespace

// The record is assembled in place, in the preset that nobody else holds yet: the
// same bytes as a zeroed local record filled and copied in with setData, written once.
void readPreset(const pugi::xml_node& node, CPresetCollection& collection) {
    CObjectPtr<CPreset> preset = Kestrin::makeObject<CPreset>(CPreset::RecordWrittenByLoader{});
    PresetData& data = *preset->getData();
    readPresetAttributes(node, data);

    CObjectPtr<IDictionary> containerParams;
    preset->getContainerParams(containerParams.put());
    readContainerFormat(node, containerParams.get());

    CObjectPtr<IDictionary> audioParams;
    CObjectPtr<IDictionary> videoParams;
    preset->getAudioParams(audioParams.put());
    preset->getVideoParams(videoParams.put());
    readStreams(node, data, audioParams.get(), videoParams.get());

    collection.addPreset(preset.get());
    // The holders release video, audio, container, then the preset, in that order.
}

namespace {

CObjectPtr<CPresetCollection> buildCollection(const pugi::xml_document& document) {
    CObjectPtr<CPresetCollection> collection = Kestrin::makeObject<CPresetCollection>();

    const PresetCollectionData header = readHeader(document.select_node("/PresetCollection").node());
    collection->setData(&header);

    // Any kind of top-level node named PresetCollection holds the presets; it is the
    // header element except when a processing instruction of that name comes first.
    const pugi::xml_node list = document.child("PresetCollection");
    for (pugi::xml_node node = list.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_comment) continue;
        readPreset(node, *collection);
    }
    return collection;
}

Result loadCollection(const char* path, IPresetCollection** out) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = loadDocument(document, path);
    if (parsed.status != pugi::status_ok) {
        reportParseFailure(path ? path : "", parsed);
        return FAILED;
    }
    CObjectPtr<CPresetCollection> collection = buildCollection(document);
    if (out) collection.copyTo(out);
    return OK;
}

}  // namespace

void reportUnknownCodec(const std::string& loweredName) noexcept {
    writeLogRecord(LOG_WARNING, kSourceFile, __LINE__, "Can't parse codec, str ", loweredName);
}

void reportUnknownMediaFormat(const std::string& loweredName) noexcept {
    writeLogRecord(LOG_WARNING, kSourceFile, __LINE__, "Can't parse format, str ", loweredName);
}

}  // namespace Varnix

// The three exports are the only symbols the shared library makes visible.
#if defined(__GNUC__) && !defined(_WIN32)
#define VARNIX_EXPORT __attribute__((visibility("default")))
#else
#define VARNIX_EXPORT
#endif

extern "C" {

VARNIX_EXPORT Varnix::Result KESTRIN_CDECL createPreset(Varnix::IPreset** out) {
    if (!out) return Varnix::INVALID_ARGUMENT;
    const Varnix::CallExceptionState exceptionState;
    if (!exceptionState.ready()) return Varnix::FAILED;
    try {
        *out = Kestrin::makeObject<Varnix::CPreset>().detach();
        return Varnix::OK;
    } catch (...) {
        return Varnix::FAILED;
    }
}

// Nothing thrown inside the load crosses this boundary: a number that cannot be
// read or memory running out ends the call with FAILED and *out untouched, with
// everything built so far released by its holders, and one record saying why.
// Without a place for the exception state (Windows) it answers FAILED at once.
VARNIX_EXPORT Varnix::Result KESTRIN_CDECL loadPresetCollection(const char* path, Varnix::IPresetCollection** out) {
    const Varnix::CallExceptionState exceptionState;
    if (!exceptionState.ready()) return Varnix::FAILED;
    try {
        return Varnix::loadCollection(path, out);
    } catch (const std::exception& error) {
        Varnix::reportLoadAborted(path ? path : "", error.what());
    } catch (...) {
        Varnix::reportLoadAborted(path ? path : "", "unknown error");
    }
    return Varnix::FAILED;
}

VARNIX_EXPORT Varnix::Result KESTRIN_CDECL savePresetCollection(...) {
    return Varnix::NOT_IMPLEMENTED;
}
}
