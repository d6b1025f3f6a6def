// The exports of the stand-in Kestrin library.
#include <new>

#include "dictionary.h"
#include "kestrin/services.h"
#include "export.h"
#include "kestrin_standin/standin.h"
#include "live_objects.h"
#include "logger.h"

namespace KestrinStandin {

namespace {

Dictionary* asDictionary(Kestrin::IDictionary* dictionary) noexcept {
    return static_cast<Dictionary*>(dictionary);
}

}  // namespace
}  // namespace KestrinStandin

extern "C" {

KESTRIN_STANDIN_EXPORT int32_t KESTRIN_CDECL createLogger(Kestrin::ILogger** out) {
    if (!out) return 1;
    *out = new (std::nothrow) KestrinStandin::Logger;
    return *out ? 0 : 1;
}

KESTRIN_STANDIN_EXPORT int32_t KESTRIN_CDECL createDictionary(Kestrin::IDictionary** out) {
    if (!out) return 1;
    *out = new (std::nothrow) KestrinStandin::Dictionary;
    return *out ? 0 : 1;
}

KESTRIN_STANDIN_EXPORT int32_t KESTRIN_CDECL kestrinDictionaryItemCount(Kestrin::IDictionary* dictionary) {
    return dictionary ? KestrinStandin::asDictionary(dictionary)->itemCount() : 0;
}

KESTRIN_STANDIN_EXPORT int32_t KESTRIN_CDECL kestrinDictionaryItemAt(Kestrin::IDictionary* dictionary, uint32_t index,
                                               KestrinItemView* view) {
    if (!dictionary || !view) return 1;
    return KestrinStandin::asDictionary(dictionary)->itemAt(index, *view) ? 0 : 1;
}

KESTRIN_STANDIN_EXPORT int32_t KESTRIN_CDECL kestrinLiveObjectCount() {
    return KestrinStandin::liveObjectCount.load();
}
}
