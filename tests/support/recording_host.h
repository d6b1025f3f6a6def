// A recording stand-in for the host's Kestrin services, linked into unit tests in
// place of kestrin.dll. It defines createLogger and createDictionary, counts every
// addRef and release per object, records the calls in order, and can be told to
// fail or misreport. Every test ends with zero live host objects.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "varnix/kestrin/dictionary.h"
#include "varnix/kestrin/logger.h"

namespace TestHost {

struct LogRecord {
    int32_t severity = 0;
    bool moduleIsNull = false;
    std::string module;
    std::string text;
    std::string file;
    int32_t line = 0;
    int32_t loggerCountDuringWrite = 0;  // references to the logger while write ran
};

// The three kinds of object the host hands out.
enum class ObjectKind { Logger, Dictionary, Item };

// addRef and release calls made on the objects of one kind since the last reset.
struct ReferenceCalls {
    int addRefs = 0;
    int releases = 0;
};

struct StoredItem {
    std::string key;
    Kestrin::ItemType type{};
    bool valueSet = false;
    std::vector<unsigned char> bytes;
};

// n-th call fails (1-based); 0 never; kAlways every call.
struct FailPlan {
    static constexpr int kAlways = -1;
    int nth = 0;
    bool shouldFail(int callNumber) const { return nth == kAlways || (nth > 0 && callNumber == nth); }
};

// A host operation that throws std::bad_alloc on every call (as one that
// formats a std::string may when memory is short).
enum class Throwing { Nothing, CreateLogger, GetLevel, Write, CreateDictionary, AddItem, GetInfo, SetValue };

struct Settings {
    int32_t logLevel = 4;
    FailPlan createLogger;
    bool leaveLoggerOnFailure = false;  // a failing createLogger still stores an object
    bool noLoggerOnSuccess = false;     // createLogger answers 0 and leaves the pointer null
    Throwing throwing = Throwing::Nothing;
    FailPlan createDictionary;
    FailPlan addItem;
    bool leaveItemOnFailure = false;               // a failing addItem still stores an item
    std::optional<Kestrin::ItemType> reportedType;  // getInfo reports this instead of the true type
    bool getInfoFillsNothing = false;
};

class RecordingHost {
public:
    static RecordingHost& instance();

    // Forgets every record and restores the default settings. Objects still alive stay counted.
    void reset();
    Settings& settings() { return current; }

    int32_t liveObjects() const;
    int32_t liveDictionaries() const;
    std::vector<std::string> calls() const;
    std::vector<LogRecord> records() const;
    // Items of a dictionary, in the order added; a repeated key is listed again.
    std::vector<StoredItem> items(const Kestrin::IDictionary* dictionary) const;
    // Probes with an addRef/release pair that referenceCalls does not count.
    int32_t referenceCount(const Kestrin::IObject* object) const;
    ReferenceCalls referenceCalls(ObjectKind kind) const;

    // Used by the recorded objects and the two service functions.
    void noteCall(std::string call);
    int nextCallNumber(int& counter);
    void noteReferenceCall(ObjectKind kind, bool addRef);
    mutable std::recursive_mutex mutex;
    Settings current;
    std::vector<std::string> callLog;
    std::vector<LogRecord> logRecords;
    int createLoggerCalls = 0;
    int createDictionaryCalls = 0;
    int addItemCalls = 0;
    int32_t live = 0;
    int32_t liveDictionaryCount = 0;
    ReferenceCalls referenceTally[3];
    mutable bool probingCount = false;

private:
    RecordingHost() = default;
};

// Shortcut for the test code.
inline RecordingHost& host() {
    return RecordingHost::instance();
}

}  // namespace TestHost
