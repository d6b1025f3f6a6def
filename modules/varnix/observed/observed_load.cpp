// loadObserved: the collection loader walked with an observer, from bytes in
// memory. Built into the observed load (varnix_observed) only, not into the DLL.
#include <exception>
#include <string_view>

#include "collection_walk.h"
#include "log_sites.h"
#include "observed_walk.h"
#include "varnix_observed/load_model.h"

namespace Varnix {
namespace {

// The same load from bytes in memory, observed. A value that fails the load ends
// it as the exported load ends it (its record, FAILED, nothing handed out), but
// only after the rest of the document has been walked without storing anything.
Result loadObservedCollection(std::string_view bytes, const char* name, IPresetCollection** out,
                              LoadObserver& observer, SourceEncoding encoding) {
    pugi::xml_document document;
    const pugi::xml_encoding read = encoding == SourceEncoding::utf8 ? pugi::encoding_utf8 : pugi::encoding_auto;
    const pugi::xml_parse_result parsed = document.load_buffer(bytes.data(), bytes.size(), pugi::parse_full, read);
    observer.documentParsed(document, parsed);
    if (parsed.status != pugi::status_ok) {
        reportParseFailure(name, parsed);
        observer.loadEnded(FAILED, nullptr);
        return FAILED;
    }
    ObservedWalk walk(observer);
    Kestrin::CObjectPtr<CPresetCollection> collection = buildCollection(document, walk);
    if (!walk.storing()) {
        reportLoadAborted(name, walk.failure.c_str());
        observer.loadEnded(FAILED, walk.failure.c_str());
        return FAILED;
    }
    if (out) collection.copyTo(out);
    observer.loadEnded(OK, nullptr);
    return OK;
}

}  // namespace

Result loadObserved(std::string_view bytes, const char* name, IPresetCollection** out,
                    LoadObserver& observer, SourceEncoding encoding) noexcept {
    try {
        return loadObservedCollection(bytes, name ? name : "", out, observer, encoding);
    } catch (const std::exception& error) {
        reportLoadAborted(name ? name : "", error.what());
    } catch (...) {
        reportLoadAborted(name ? name : "", "unknown error");
    }
    try {
        observer.loadEnded(FAILED, nullptr);
    } catch (...) {
        // The observer learns nothing more; the answer stands.
    }
    return FAILED;
}

}  // namespace Varnix
