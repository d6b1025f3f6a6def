/*
 * Stands in for the host in unit tests: it hands out reference-counted loggers, dictionaries and
 * items, and notes what is done to them in one shared host object. A service call takes the host's
 * mutex, logs itself, then throws, fails or succeeds as the current settings say. Helpers such as
 * noteCall and the object constructors lock again while a service already holds the mutex, so it
 * has to be recursive. Tests set the behaviour after reset() and read back copies of the log, the
 * records, the items and the counts.
 */
#include "recording_host.h"

#include <atomic>
#include <map>
#include <new>

#include "varnix/kestrin/make_object.h"
#include "varnix/kestrin/services.h"

namespace TestHost {
namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Called with the mutex held and after the call has been noted, so a call that throws still
// appears in the call log but changes nothing else, such as the stored records or items.
void throwIfAsked(Throwing operation) {
    if (host().current.throwing == operation) throw std::bad_alloc();
}

// Reference counting shared by the three recorded kinds of object.
template <class Interface, ObjectKind kind>
class Recorded : public Interface {
public:
    Recorded() {
        Lock lock(host().mutex);
        ++host().live;
    }
    int32_t addRef() override {
        host().noteReferenceCall(kind, true);
        return ++count;
    }
    // The last release does its bookkeeping before the delete, because a virtual call from the
    // base destructor would no longer reach the derived onDestroyed(). The result comes from a
    // local copy, as the counter is gone by then.
    int32_t release() override {
        host().noteReferenceCall(kind, false);
        const int32_t remaining = --count;
        if (remaining == 0) {
            Lock lock(host().mutex);
            --host().live;
            onDestroyed();
            delete this;
        }
        return remaining;
    }
    int32_t references() const { return count.load(); }

protected:
    virtual ~Recorded() = default;
    virtual void onDestroyed() {}

private:
    // Starts at one: a new object already carries the reference that its creator hands to the
    // caller.
    std::atomic<int32_t> count{1};
};

class Logger final : public Recorded<Kestrin::ILogger, ObjectKind::Logger> {
public:
    void reservedSlot2() override { host().noteCall("logger slot 2"); }
    int32_t write(int32_t severity, const char* module, const char* text, const char* file, int32_t line) override {
        LogRecord record;
        record.severity = severity;
        record.moduleIsNull = module == nullptr;
        record.module = module ? module : "";
        record.text = text ? text : "<null text>";
        record.file = file ? file : "<null file>";
        record.line = line;
        // Shows whether the caller still holds its reference while the logger is writing.
        record.loggerCountDuringWrite = references();
        Lock lock(host().mutex);
        host().noteCall("write");
        throwIfAsked(Throwing::Write);
        host().logRecords.push_back(record);
        return 0;
    }
    void reservedSlot4() override { host().noteCall("logger slot 4"); }
    void reservedSlot5() override { host().noteCall("logger slot 5"); }
    void reservedSlot6() override { host().noteCall("logger slot 6"); }
    void reservedSlot7() override { host().noteCall("logger slot 7"); }
    int32_t getLevel() override {
        Lock lock(host().mutex);
        host().noteCall("getLevel");
        throwIfAsked(Throwing::GetLevel);
        return host().current.logLevel;
    }
};

// Values are kept here by dictionary address rather than in the item objects, so a test can still
// read them after the items are released. The entry goes when its dictionary is destroyed, so a
// later dictionary at the same address starts empty.
std::map<const Kestrin::IDictionary*, std::vector<StoredItem>>& storedItems() {
    static std::map<const Kestrin::IDictionary*, std::vector<StoredItem>> items;
    return items;
}

class Item final : public Recorded<Kestrin::IDictionaryItem, ObjectKind::Item> {
public:
    // Keeps a plain pointer and takes no reference, so setValue() needs the dictionary to be still
    // alive. An index is held because a growing vector moves its elements.
    Item(const Kestrin::IDictionary* ownerDictionary, std::size_t itemIndex, Kestrin::ItemType itemType)
        : owner(ownerDictionary), index(itemIndex), type(itemType) {}
    int32_t getInfo(Kestrin::ItemInfo* info) override {
        Lock lock(host().mutex);
        host().noteCall("getInfo");
        throwIfAsked(Throwing::GetInfo);
        // Reports success while leaving the caller's structure exactly as it was passed in.
        if (host().current.getInfoFillsNothing) return 0;
        info->reserved = 0;
        info->type = host().current.reportedType.value_or(type);
        return 0;
    }
    void reservedSlot3() override { host().noteCall("item slot 3"); }
    void reservedSlot4() override { host().noteCall("item slot 4"); }
    int32_t setValue(const void* buffer, uint32_t length) override {
        Lock lock(host().mutex);
        host().noteCall("setValue " + std::to_string(length));
        throwIfAsked(Throwing::SetValue);
        StoredItem& item = storedItems()[owner][index];
        const auto* bytes = static_cast<const unsigned char*>(buffer);
        item.bytes.assign(bytes, bytes + length);
        // Tells a value of length 0 apart from an item whose value was never set; both have empty
        // bytes.
        item.valueSet = true;
        return 0;
    }

private:
    const Kestrin::IDictionary* owner;
    std::size_t index;
    Kestrin::ItemType type;
};

class Dictionary final : public Recorded<Kestrin::IDictionary, ObjectKind::Dictionary> {
public:
    Dictionary() {
        Lock lock(host().mutex);
        ++host().liveDictionaryCount;
        storedItems()[this];
    }
    void reservedSlot2() override { host().noteCall("dictionary slot 2"); }
    int32_t addItem(const char* key, Kestrin::ItemType type, Kestrin::IDictionaryItem** out) override {
        Lock lock(host().mutex);
        RecordingHost& h = host();
        // Counted across all dictionaries since the last reset, not per dictionary.
        const int number = h.nextCallNumber(h.addItemCalls);
        h.noteCall(std::string("addItem ") + key + " " + std::to_string(static_cast<int>(type)));
        throwIfAsked(Throwing::AddItem);
        if (h.current.addItem.shouldFail(number)) {
            // A failing call that still hands out an object: no entry is stored for it, but it
            // counts as live until the caller releases it.
            if (h.current.leaveItemOnFailure) *out = Kestrin::makeObject<Item>(this, std::size_t{0}, type).detach();
            return 1;
        }
        auto& items = storedItems()[this];
        // A repeated key gets an entry of its own. The third item added has index 2.
        items.push_back(StoredItem{key, type, false, {}});
        *out = Kestrin::makeObject<Item>(this, items.size() - 1, type).detach();
        return 0;
    }

protected:
    void onDestroyed() override {
        --host().liveDictionaryCount;
        storedItems().erase(this);
    }
};

}  // namespace

RecordingHost& RecordingHost::instance() {
    static RecordingHost* host = new RecordingHost;  // never destroyed: objects may outlive main's tests
    return *host;
}

// Live counts and stored items are left alone, since objects from before may still exist; a leak
// check therefore compares against the count taken at the start.
void RecordingHost::reset() {
    Lock lock(mutex);
    current = Settings{};
    callLog.clear();
    logRecords.clear();
    createLoggerCalls = createDictionaryCalls = addItemCalls = 0;
    for (ReferenceCalls& tally : referenceTally) tally = ReferenceCalls{};
}

int32_t RecordingHost::liveObjects() const {
    Lock lock(mutex);
    return live;
}

int32_t RecordingHost::liveDictionaries() const {
    Lock lock(mutex);
    return liveDictionaryCount;
}

std::vector<std::string> RecordingHost::calls() const {
    Lock lock(mutex);
    return callLog;
}

std::vector<LogRecord> RecordingHost::records() const {
    Lock lock(mutex);
    return logRecords;
}

std::vector<StoredItem> RecordingHost::items(const Kestrin::IDictionary* dictionary) const {
    Lock lock(mutex);
    auto found = storedItems().find(dictionary);
    return found == storedItems().end() ? std::vector<StoredItem>{} : found->second;
}

// Reads the count through the interface alone: with two references, addRef gives 3 and release
// returns 2. The object must still be alive. The flag keeps this pair out of the tally, and other
// threads' calls wait for the mutex before they test it, so theirs are still counted.
int32_t RecordingHost::referenceCount(const Kestrin::IObject* object) const {
    Lock lock(mutex);
    auto* any = const_cast<Kestrin::IObject*>(object);
    probingCount = true;
    any->addRef();
    const int32_t count = any->release();
    probingCount = false;
    return count;
}

ReferenceCalls RecordingHost::referenceCalls(ObjectKind kind) const {
    Lock lock(mutex);
    return referenceTally[static_cast<int>(kind)];
}

void RecordingHost::noteReferenceCall(ObjectKind kind, bool addRef) {
    Lock lock(mutex);
    if (probingCount) return;
    ReferenceCalls& tally = referenceTally[static_cast<int>(kind)];
    ++(addRef ? tally.addRefs : tally.releases);
}

void RecordingHost::noteCall(std::string call) {
    Lock lock(mutex);
    callLog.push_back(std::move(call));
}

// The first call after a reset is number 1. Callers hold the mutex, as the counter is a plain int.
int RecordingHost::nextCallNumber(int& counter) {
    return ++counter;
}

}  // namespace TestHost

extern "C" {

int32_t KESTRIN_CDECL createLogger(Kestrin::ILogger** out) {
    using namespace TestHost;
    Lock lock(host().mutex);
    RecordingHost& h = host();
    const int number = h.nextCallNumber(h.createLoggerCalls);
    h.noteCall("createLogger");
    throwIfAsked(Throwing::CreateLogger);
    if (h.current.createLogger.shouldFail(number)) {
        if (h.current.leaveLoggerOnFailure) *out = Kestrin::makeObject<Logger>().detach();
        return 1;
    }
    // With noLoggerOnSuccess the answer is still 0, but the caller's pointer is not written.
    if (!h.current.noLoggerOnSuccess) *out = Kestrin::makeObject<Logger>().detach();
    return 0;
}

int32_t KESTRIN_CDECL createDictionary(Kestrin::IDictionary** out) {
    using namespace TestHost;
    Lock lock(host().mutex);
    RecordingHost& h = host();
    const int number = h.nextCallNumber(h.createDictionaryCalls);
    h.noteCall("createDictionary");
    throwIfAsked(Throwing::CreateDictionary);
    // Failure leaves the caller's pointer unwritten; unlike createLogger, there is no setting that
    // hands out an object here.
    if (h.current.createDictionary.shouldFail(number)) return 1;
    *out = Kestrin::makeObject<Dictionary>().detach();
    return 0;
}
}
