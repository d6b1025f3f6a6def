// The exports of the stand-in Kestrin library.
#include "standin_dictionary.h"
#include "varnix/kestrin/make_object.h"
#include "varnix/kestrin/services.h"
#include "export.h"
#include "kestrin_standin/standin.h"
#include "standin_live_objects.h"
#include "standin_logger.h"

namespace KestrinStandin {

namespace {

// The cast is unchecked, so the pointer must come from this library's createDictionary; an
// IDictionary implemented elsewhere would be read as a Dictionary with undefined results.
Dictionary* asDictionary(Kestrin::IDictionary* dictionary) noexcept {
    return static_cast<Dictionary*>(dictionary);
}

// Stores a new object with its one reference in *out; 1 with *out null when there is no memory.
template <class Object, class Interface>
int32_t createInto(Interface** out) noexcept {
    if (!out) return 1;
    // The function is noexcept, so an exception from makeObject that was not caught here would end
    // the process; the catch turns it into status 1.
    try {
        *out = Kestrin::makeObject<Object>().detach();
        return 0;
    } catch (...) {
        *out = nullptr;
        return 1;
    }
}

}  // namespace
}  // namespace KestrinStandin

extern "C" {

KESTRIN_STANDIN_EXPORT int32_t KESTRIN_CDECL createLogger(Kestrin::ILogger** out) {
    return KestrinStandin::createInto<KestrinStandin::Logger>(out);
}

KESTRIN_STANDIN_EXPORT int32_t KESTRIN_CDECL createDictionary(Kestrin::IDictionary** out) {
    return KestrinStandin::createInto<KestrinStandin::Dictionary>(out);
}

KESTRIN_STANDIN_EXPORT int32_t KESTRIN_CDECL kestrinDictionaryItemCount(Kestrin::IDictionary* dictionary) {
    // A null dictionary counts as empty, so a null and a dictionary without items both give 0.
    return dictionary ? KestrinStandin::asDictionary(dictionary)->itemCount() : 0;
}

KESTRIN_STANDIN_EXPORT int32_t KESTRIN_CDECL kestrinDictionaryItemAt(Kestrin::IDictionary* dictionary, uint32_t index,
                                               KestrinItemView* view) {
    if (!dictionary || !view) return 1;
    // itemAt's true becomes status 0: with two items, indexes 0 and 1 return 0 and index 2 returns
    // 1.
    return KestrinStandin::asDictionary(dictionary)->itemAt(index, *view) ? 0 : 1;
}

KESTRIN_STANDIN_EXPORT int32_t KESTRIN_CDECL kestrinLiveObjectCount() {
    // An item counts separately from its dictionary: a dictionary holding two items adds 3.
    return KestrinStandin::liveObjectCount.load();
}
}
