/*
 * Creates and ends reference-counted host objects without taking their storage from operator new.
 * The two exported functions and addItem build through make, and Counted::release undoes that
 * work, so live rises and falls once per object. The counters are process-wide atomics, and
 * records and values only grow, so a caller measures one call by the difference before and after
 * it.
 */
#include "malloc_host.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "varnix/kestrin/services.h"

namespace MallocHost {
namespace {

std::atomic<int32_t> live{0};
std::atomic<int32_t> records{0};
std::atomic<int32_t> values{0};
std::atomic<int32_t> logLevel{4};

// Made by make() in malloc'ed storage; the last release frees it.
template <class Interface>
class Counted : public Interface {
public:
    int32_t addRef() override { return ++count; }
    int32_t release() override {
        // Kept in a local because the object, count included, may be gone by the return.
        const int32_t remaining = --count;
        if (remaining == 0) {
            // delete would hand malloc'ed storage to operator delete, so destruction and freeing
            // are separate steps, in this order. The virtual destructor reaches the derived class.
            this->~Counted();
            std::free(this);
            --live;
        }
        return remaining;
    }

protected:
    virtual ~Counted() = default;

private:
    // Starts with the creator's own reference: addRef, release, release gives 2, 1, 0, and the 0
    // frees the object.
    std::atomic<int32_t> count{1};
};

template <class Object>
Object* make() {
    void* storage = std::malloc(sizeof(Object));
    if (!storage) return nullptr;
    ++live;
    return new (storage) Object;
}

class Logger final : public Counted<Kestrin::ILogger> {
public:
    void reservedSlot2() override {}
    int32_t write(int32_t, const char*, const char*, const char*, int32_t) override {
        ++records;
        return 0;
    }
    void reservedSlot4() override {}
    void reservedSlot5() override {}
    void reservedSlot6() override {}
    void reservedSlot7() override {}
    int32_t getLevel() override { return logLevel; }
};

class Item final : public Counted<Kestrin::IDictionaryItem> {
public:
    int32_t getInfo(Kestrin::ItemInfo* info) override {
        info->reserved = 0;
        info->type = type;
        return 0;
    }
    void reservedSlot3() override {}
    void reservedSlot4() override {}
    int32_t setValue(const void*, uint32_t) override {
        ++values;
        return 0;
    }

    Kestrin::ItemType type{};
};

class Dictionary final : public Counted<Kestrin::IDictionary> {
public:
    void reservedSlot2() override {}
    int32_t addItem(const char*, Kestrin::ItemType type, Kestrin::IDictionaryItem** out) override {
        Item* item = make<Item>();
        // Failure leaves *out as it was, unlike the exported create functions, which store null.
        if (!item) return 1;
        item->type = type;
        *out = item;
        return 0;
    }
};

}  // namespace

int32_t liveObjects() {
    return live;
}

int32_t recordsWritten() {
    return records;
}

int32_t valuesSet() {
    return values;
}

void setLogLevel(int32_t level) {
    logLevel = level;
}

}  // namespace MallocHost

extern "C" {

int32_t KESTRIN_CDECL createLogger(Kestrin::ILogger** out) {
    *out = MallocHost::make<MallocHost::Logger>();
    return *out ? 0 : 1;
}

int32_t KESTRIN_CDECL createDictionary(Kestrin::IDictionary** out) {
    *out = MallocHost::make<MallocHost::Dictionary>();
    return *out ? 0 : 1;
}
}
