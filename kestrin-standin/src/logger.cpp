/*
 * Delivers log records either to an installed sink or as one line each on stderr. The level and
 * the sink setting belong to the whole library, so a change through the exported functions affects
 * every Logger at once. write does not compare a record's severity with the level; getLevel gives
 * callers the number for that test.
 */
#include "logger.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "export.h"
#include "kestrin_standin/standin.h"

namespace KestrinStandin {
namespace {

std::atomic<int32_t> level{4};

struct SinkSetting {
    std::mutex mutex;
    KestrinLogSink sink = nullptr;
    void* context = nullptr;
};

// The local static is constructed on the first call, and C++ makes that safe between threads, so
// the mutex exists before anyone locks it.
SinkSetting& sinkSetting() {
    static SinkSetting setting;
    return setting;
}

const char* severityName(int32_t severity) noexcept {
    switch (severity) {
        case 0: return "FATAL";
        case 1: return "CRITICAL";
        case 2: return "SEVERE";
        case 3: return "ERROR";
        case 4: return "WARNING";
        case 5: return "INFO";
        default: return "DEBUG";
    }
}

}  // namespace

int32_t Logger::write(int32_t severity, const char* module, const char* text, const char* file,
                      int32_t line) noexcept {
    SinkSetting& setting = sinkSetting();
    // One lock for the sink and stderr, so records from several threads never interleave.
    std::lock_guard<std::mutex> lock(setting.mutex);
    // The mutex is held while the sink runs and is not recursive, so a sink must not log through
    // these loggers or call kestrinSetLogSink.
    if (setting.sink) {
        setting.sink(setting.context, severity, module, text ? text : "", file ? file : "", line);
        return 0;
    }
    std::fprintf(stderr, "%s [%s] %s (%s:%d)\n", severityName(severity), module ? module : "-", text ? text : "",
                 file ? file : "", static_cast<int>(line));
    std::fflush(stderr);
    return 0;
}

int32_t Logger::getLevel() noexcept {
    return level.load();
}

}  // namespace KestrinStandin

extern "C" {

KESTRIN_STANDIN_EXPORT void KESTRIN_CDECL kestrinSetLogLevel(int32_t newLevel) {
    KestrinStandin::level.store(newLevel);
}

KESTRIN_STANDIN_EXPORT int32_t KESTRIN_CDECL kestrinGetLogLevel() {
    return KestrinStandin::level.load();
}

KESTRIN_STANDIN_EXPORT void KESTRIN_CDECL kestrinSetLogSink(KestrinLogSink sink, void* context) {
    KestrinStandin::SinkSetting& setting = KestrinStandin::sinkSetting();
    std::lock_guard<std::mutex> lock(setting.mutex);
    // Both fields change under write's lock, so no record pairs the new sink with the old context.
    setting.sink = sink;
    setting.context = context;
}
}
