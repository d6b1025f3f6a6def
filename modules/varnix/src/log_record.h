// writeLogRecord: the one way the library writes a record. Each record gets a
// logger of its own from createLogger; the level is tested before any builder
// exists, so a record the logger would drop costs no formatting, no copy and no
// reference. The builder is a temporary of the writing statement and sends the
// record when the statement ends. A createLogger that succeeds but hands out no
// logger means logging is off. Never throws and never changes an outcome: a
// logger operation that throws drops the record.
#pragma once

#include <cstdint>

#include "varnix/kestrin/log_msg.h"
#include "varnix/kestrin/object_ptr.h"
#include "varnix/kestrin/services.h"

namespace Varnix {

constexpr const char* kLogModule = "Varnix";

// Always inlined into its report function (log_sites.h), which is all the call
// would leave of that function: a warning then costs one call frame, not two.
template <class... Pieces>
[[gnu::always_inline]] inline void writeLogRecord(int32_t severity, const char* file, int32_t line, const Pieces&... pieces) noexcept {
    try {
        Kestrin::CObjectPtr<Kestrin::ILogger> logger;
        if (createLogger(logger.put()) != 0 || !logger) return;
        if (logger->getLevel() < severity) return;
        (Kestrin::CLogMsgMultibyte(logger.get(), severity, kLogModule, file, line) << ... << pieces);
    } catch (...) {
        // A record that cannot be built is dropped; the operation goes on.
    }
}

}  // namespace Varnix
