#include "dictionary_writer.h"

#include "varnix/kestrin/object_ptr.h"

namespace Varnix {

void writeItem(Kestrin::IDictionary* dictionary, const char* key, Kestrin::ItemType type, const void* bytes,
               uint32_t length) {
    if (!dictionary) return;
    Kestrin::CObjectPtr<Kestrin::IDictionaryItem> item;
    if (dictionary->addItem(key, type, item.put()) != 0 || !item) return;
    // Zeroed, so a getInfo that fills nothing reads as a type mismatch.
    Kestrin::ItemInfo info{};
    item->getInfo(&info);
    if (info.type != type) return;
    static const char kNoBytes = 0;  // hosts get a valid address even for an empty value
    item->setValue(length ? bytes : &kNoBytes, length);
}

}  // namespace Varnix
