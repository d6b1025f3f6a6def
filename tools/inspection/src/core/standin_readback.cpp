// The stand-in Kestrin's readback. Its log sink is one for the process: while any
// capture lives it is the dispatcher below, which hands each record to the
// capture of the thread that writes it (the library writes on the thread it was
// called on), and drops the records of threads that capture none.
#include <mutex>
#include <string>

#include "kestrin_standin/standin.h"
#include "varnix_inspection/host_readback.h"

namespace Varnix::Inspection {
namespace {

// The library writes errors and warnings; the warnings' level lets both through.
constexpr int32_t kEveryLibraryRecord = Kestrin::LOG_WARNING;

thread_local std::vector<LogRecord>* threadRecords = nullptr;

void KESTRIN_CDECL collect(void*, int32_t severity, const char*, const char* text, const char*, int32_t) {
    if (!threadRecords) return;
    try {
        threadRecords->push_back({static_cast<Kestrin::LogSeverity>(severity), text});
    } catch (...) {
        // A record that cannot be kept is lost; the load goes on regardless.
    }
}

// The sink and the level are set while at least one capture lives, and given
// back when the last one ends.
class Dispatcher {
public:
    void start() {
        const std::lock_guard<std::mutex> lock(mutex);
        if (captures++ > 0) return;
        previousLevel = kestrinGetLogLevel();
        kestrinSetLogLevel(kEveryLibraryRecord);
        kestrinSetLogSink(&collect, nullptr);
    }
    void stop() {
        const std::lock_guard<std::mutex> lock(mutex);
        if (--captures > 0) return;
        kestrinSetLogSink(nullptr, nullptr);
        kestrinSetLogLevel(previousLevel);
    }

private:
    std::mutex mutex;
    int captures = 0;
    int32_t previousLevel = 0;
};

Dispatcher& dispatcher() {
    static Dispatcher instance;
    return instance;
}

class ThreadCapture final : public HostReadback::RecordCapture {
public:
    explicit ThreadCapture(std::vector<LogRecord>& records) : previous(threadRecords) {
        dispatcher().start();
        threadRecords = &records;
    }
    ~ThreadCapture() override {
        threadRecords = previous;
        dispatcher().stop();
    }
    ThreadCapture(const ThreadCapture&) = delete;
    ThreadCapture& operator=(const ThreadCapture&) = delete;

private:
    std::vector<LogRecord>* previous;
};

class StandInReadback final : public HostReadback {
public:
    std::unique_ptr<RecordCapture> captureRecords(std::vector<LogRecord>& records) const override {
        return std::make_unique<ThreadCapture>(records);
    }
    std::vector<Parameter> dictionaryItems(Kestrin::IDictionary* dictionary) const override {
        std::vector<Parameter> parameters;
        const int32_t count = kestrinDictionaryItemCount(dictionary);
        for (int32_t index = 0; index < count; ++index) {
            KestrinItemView item;
            if (kestrinDictionaryItemAt(dictionary, static_cast<uint32_t>(index), &item) != 0) continue;
            parameters.push_back({item.key, static_cast<Kestrin::ItemType>(item.type),
                                  std::string(static_cast<const char*>(item.bytes), item.length)});
        }
        return parameters;
    }
};

}  // namespace

const HostReadback& standInReadback() {
    static const StandInReadback readback;
    return readback;
}

}  // namespace Varnix::Inspection
