/*
 * Holds typed items in the order their keys were first added and lets tools read them back.
 * addItem creates an item and gives the caller a reference, through which setValue then fills in
 * the bytes. The dictionary's mutex guards the list, and each item's own mutex guards its value.
 */
#include "standin_dictionary.h"

#include "varnix/kestrin/make_object.h"

namespace KestrinStandin {

int32_t DictionaryItem::getInfo(Kestrin::ItemInfo* info) noexcept {
    if (!info) return 1;
    info->reserved = 0;
    info->type = type;
    return 0;
}

int32_t DictionaryItem::setValue(const void* buffer, uint32_t length) noexcept {
    if (!buffer && length) return 1;
    try {
        // The copy is made before the lock and the move: if memory runs out, the old value stays.
        // A null buffer with length 0 clears the value.
        ValueBytes copy(buffer, length);
        std::lock_guard<std::mutex> lock(mutex);
        bytes = std::move(copy);
        return 0;
    } catch (...) {
        return 1;
    }
}

void DictionaryItem::view(KestrinItemView& out) const noexcept {
    std::lock_guard<std::mutex> lock(mutex);
    // The stored key includes its terminating zero, so it can be handed out as a C string.
    out.key = reinterpret_cast<const char*>(key.data());
    out.type = static_cast<int32_t>(type);
    out.bytes = bytes.data();
    out.length = static_cast<uint32_t>(bytes.size());
}

int32_t Dictionary::addItem(const char* key, Kestrin::ItemType type, Kestrin::IDictionaryItem** out) noexcept {
    if (!key || !out) return 1;
    try {
        auto item = Kestrin::makeObject<DictionaryItem>(key, type);
        std::lock_guard<std::mutex> lock(mutex);
        if (items.empty()) items.reserve(kTypicalItemCount);
        bool replaced = false;
        for (auto& held : items) {
            // A replacement keeps its position: adding b again to a, b, c gives a, new b, c.
            if (held->hasSameKey(*item)) {
                held = item.get();
                replaced = true;
                break;
            }
        }
        if (!replaced) items.push_back(item);
        *out = item.detach();
        return 0;
    } catch (...) {
        return 1;
    }
}

int32_t Dictionary::itemCount() const noexcept {
    std::lock_guard<std::mutex> lock(mutex);
    return static_cast<int32_t>(items.size());
}

bool Dictionary::itemAt(uint32_t index, KestrinItemView& out) const noexcept {
    std::lock_guard<std::mutex> lock(mutex);
    if (index >= items.size()) return false;
    // Locks are taken in the order dictionary, then item; setValue takes only the item's, so the
    // two cannot deadlock.
    items[index]->view(out);
    return true;
}

}  // namespace KestrinStandin
