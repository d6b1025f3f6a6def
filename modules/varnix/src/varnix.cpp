// The library's exports and the collection loader. Every log record the library
// writes is written here, so each carries this file's name and its own line.
#include <cstdint>
#include <cstring>
#include <exception>
#include <new>
#include <pugixml.hpp>

#include "collection_walk.h"
#include "host_error_state.h"
#include "windows_runtime/exception_state.h"
#include "varnix/kestrin/log_msg.h"
#include "varnix/kestrin/make_object.h"
#include "varnix/kestrin/object_ptr.h"
#include "log_record.h"
#include "log_sites.h"
#include "varnix/varnix.h"

namespace Varnix {
namespace {

using Kestrin::CObjectPtr;
using Kestrin::IDictionary;
using Kestrin::LOG_ERROR;
using Kestrin::LOG_WARNING;

constexpr const char* kSourceFile = "modules/varnix/src/varnix.cpp";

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

Result loadCollection(const char* path, IPresetCollection** out) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = loadDocument(document, path);
    if (parsed.status != pugi::status_ok) {
        reportParseFailure(path ? path : "", parsed);
        return FAILED;
    }
    UnobservedWalk walk;
    CObjectPtr<CPresetCollection> collection = buildCollection(document, walk);
    if (out) collection.copyTo(out);
    return OK;
}

}  // namespace

void reportParseFailure(const char* path, const pugi::xml_parse_result& parsed) noexcept {
    writeLogRecord(LOG_ERROR, kSourceFile, __LINE__, "Failed to parse XML [", path, "]");
    writeLogRecord(LOG_ERROR, kSourceFile, __LINE__, "Error description: ", parsed.description());
    writeLogRecord(LOG_ERROR, kSourceFile, __LINE__, "Error offset: ", parsed.offset);
}

void reportLoadAborted(const char* path, const char* reason) noexcept {
    writeLogRecord(LOG_ERROR, kSourceFile, __LINE__, "Failed to load preset collection [", path, "]: ", reason);
}

void reportUnknownCodec(std::string_view loweredName) noexcept {
    writeLogRecord(LOG_WARNING, kSourceFile, __LINE__, "Can't parse codec, str ", loweredName);
}

void reportUnknownMediaFormat(std::string_view loweredName) noexcept {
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
    const Varnix::HostErrorStateKept hostErrorState;
    const Varnix::CallExceptionState exceptionState;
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
VARNIX_EXPORT Varnix::Result KESTRIN_CDECL loadPresetCollection(const char* path, Varnix::IPresetCollection** out) {
    const Varnix::HostErrorStateKept hostErrorState;
    const Varnix::CallExceptionState exceptionState;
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
