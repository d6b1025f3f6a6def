/*
 * Implements the recording and the counted host objects that write into it. The recording makes
 * each object and gives it a name; the object holds a reference back and notes its calls as text,
 * and its last release reports the end through objectFreed. The calls thus form one list in the
 * order they happened. The list and the counters have no lock, so one thread at a time may use a
 * recording and its objects.
 */
#include "host_recording.h"

#include <atomic>
#include <cstdint>
#include <stdexcept>


namespace VarnixBench {
namespace {

std::atomic<HostRecording*> active{nullptr};

// Two digits per byte, high half first: the bytes 0x4f 0x02 give "4f02", and a length of 0 gives
// an empty text. Reading them as unsigned keeps the shifted index within 0 to 15.
std::string hexBytes(const void* bytes, uint32_t length) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    const auto* at = static_cast<const unsigned char*>(bytes);
    for (uint32_t i = 0; i < length; ++i) {
        text += kDigits[at[i] >> 4];
        text += kDigits[at[i] & 15];
    }
    return text;
}

// The count of a recorded object; the release that ends it is noted.
class Counted {
public:
    Counted(HostRecording& into, std::string objectName) : recording(into), name(std::move(objectName)) {}
    int32_t up() noexcept { return ++count; }
    // Self is the concrete class, so the delete runs the right destructor without needing a
    // virtual one in the interface.
    template <class Self>
    int32_t down(Self* self) {
        // The result is kept in a local because this Counted is a member of the object being
        // deleted; after the delete neither count nor name may be touched.
        const int32_t left = --count;
        if (left == 0) {
            recording.objectFreed(name);
            delete self;
        }
        return left;
    }
    // The recording must outlive the object, since every noted call goes through this reference.
    HostRecording& recording;
    const std::string name;

private:
    // Starts at 1 for the reference the creating call hands out: one addRef then takes two
    // releases to reach 0.
    int32_t count = 1;
};

class RecordedItem final : public Kestrin::IDictionaryItem {
public:
    RecordedItem(HostRecording& recording, std::string name, Kestrin::ItemType itemType)
        : counted(recording, std::move(name)), type(itemType) {}
    int32_t addRef() override { return counted.up(); }
    int32_t release() override { return counted.down(this); }
    int32_t getInfo(Kestrin::ItemInfo* info) override {
        counted.recording.note(counted.name + " getInfo");
        info->reserved = 0;
        info->type = type;
        return 0;
    }
    void reservedSlot3() override {}
    void reservedSlot4() override {}
    int32_t setValue(const void* bytes, uint32_t length) override {
        counted.recording.note(counted.name + " setValue " + hexBytes(bytes, length));
        return 0;
    }

    ~RecordedItem() = default;  // Counted deletes it

private:
    Counted counted;
    Kestrin::ItemType type;
};

class RecordedDictionary final : public Kestrin::IDictionary {
public:
    RecordedDictionary(HostRecording& recording, std::size_t serial)
        : counted(recording, "dictionary " + std::to_string(serial)), number(serial) {}
    int32_t addRef() override { return counted.up(); }
    int32_t release() override { return counted.down(this); }
    void reservedSlot2() override {}
    int32_t addItem(const char* key, Kestrin::ItemType type, Kestrin::IDictionaryItem** out) override {
        *out = counted.recording.newItem(number, key, type);
        return 0;
    }

    ~RecordedDictionary() = default;  // Counted deletes it

private:
    Counted counted;
    std::size_t number;
};

class RecordedLogger final : public Kestrin::ILogger {
public:
    RecordedLogger(HostRecording& recording, std::string name) : counted(recording, std::move(name)) {}
    int32_t addRef() override { return counted.up(); }
    int32_t release() override { return counted.down(this); }
    void reservedSlot2() override {}
    int32_t write(int32_t severity, const char* module, const char* text, const char*, int32_t) override {
        // A null module is spelled out because appending a null pointer to a std::string is
        // undefined; text has no such check and must not be null.
        counted.recording.note(counted.name + " write " + std::to_string(severity) + " " + (module ? module : "(null)") +
                               " [" + text + "]");
        return 0;
    }
    void reservedSlot4() override {}
    void reservedSlot5() override {}
    void reservedSlot6() override {}
    void reservedSlot7() override {}
    int32_t getLevel() override {
        counted.recording.note(counted.name + " getLevel");
        return 4;
    }

    ~RecordedLogger() = default;  // Counted deletes it

private:
    Counted counted;
};

}  // namespace

HostRecording::HostRecording() {
    HostRecording* expected = nullptr;
    // The exchange succeeds only from null. When it fails, the throwing constructor means no
    // destructor runs, so the earlier recording stays registered.
    if (!active.compare_exchange_strong(expected, this)) throw std::logic_error("a host recording is already running");
}

HostRecording::~HostRecording() {
    active.store(nullptr);
}

Kestrin::IDictionary* HostRecording::newDictionary() {
    ++live;
    // Dictionaries, loggers and items draw from one series of numbers: a first dictionary is 0,
    // its first item 1, a logger made next 2. Names depend only on the order of creation, not on
    // addresses, so the events of two recordings can be compared as text.
    const std::size_t serial = made++;
    note("createDictionary: dictionary " + std::to_string(serial));
    return new RecordedDictionary(*this, serial);
}

Kestrin::ILogger* HostRecording::newLogger() {
    ++live;
    const std::string name = "logger " + std::to_string(made++);
    note("createLogger: " + name);
    return new RecordedLogger(*this, name);
}

Kestrin::IDictionaryItem* HostRecording::newItem(std::size_t dictionary, const char* key, Kestrin::ItemType type) {
    ++live;
    const std::string name = "item " + std::to_string(made++);
    note("dictionary " + std::to_string(dictionary) + " addItem " + key + " " +
         std::to_string(static_cast<int32_t>(type)) + ": " + name);
    return new RecordedItem(*this, name, type);
}

void HostRecording::objectFreed(const std::string& name) {
    --live;
    note(name + " freed");
}

HostRecording* activeHostRecording() noexcept {
    // Relaxed order covers the pointer alone and does not make the recording's contents visible to
    // another thread, so the load should run on the thread that made the recording.
    return active.load(std::memory_order_relaxed);
}

}  // namespace VarnixBench
