/*
 * Turns each record into a call of the installed sink or, without one, into one escaped line on
 * stderr. The level is an atomic of its own, while the sink and its context share a mutex that
 * write holds for the whole record. Filtering by level is left to callers, who ask getLevel.
 */
#include "standin_logger.h"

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

SinkSetting& sinkSetting() {
    static SinkSetting setting;
    return setting;
}

// A record's texts come from documents: control characters (C0, DEL, and C1 in
// UTF-8) are written as \xNN, so that a terminal shows them rather than obeys them.
void writeEscaped(const char* text) {
    for (const char* at = text; *at; ++at) {
        // Plain char may be signed; without the cast, bytes from 0x80 up would be negative and
        // fail the range tests.
        const auto byte = static_cast<unsigned char>(*at);
        // Reading one ahead stays inside the text, because *at is not zero here and at[1] is at
        // worst the terminator.
        const auto next = static_cast<unsigned char>(at[1]);
        // C2 9B is written as \xc2\x9b, while C2 A9, a printable character, passes through
        // unchanged.
        if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
            std::fprintf(stderr, "\\xc2\\x%02x", next);
            ++at;
        } else if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
            // A line feed comes out as \x0a, which keeps a record on one line; tabs are let
            // through.
            std::fprintf(stderr, "\\x%02x", byte);
        } else {
            std::fputc(byte, stderr);
        }
    }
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
                      int32_t line) {
    SinkSetting& setting = sinkSetting();
    // One lock for the sink and stderr, so records from several threads never interleave.
    std::lock_guard<std::mutex> lock(setting.mutex);
    if (setting.sink) {
        // The sink receives the texts unescaped, and module may still be null. If it throws,
        // lock_guard releases the mutex on the way out.
        setting.sink(setting.context, severity, module, text ? text : "", file ? file : "", line);
        return 0;
    }
    std::fprintf(stderr, "%s [", severityName(severity));
    writeEscaped(module ? module : "-");
    std::fputs("] ", stderr);
    writeEscaped(text ? text : "");
    std::fputs(" (", stderr);
    writeEscaped(file ? file : "");
    std::fprintf(stderr, ":%d)\n", static_cast<int>(line));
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
    // Waiting for the lock means that no record is still using the previous sink or context once
    // this call returns.
    setting.sink = sink;
    setting.context = context;
}
}
