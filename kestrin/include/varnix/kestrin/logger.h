// The host's logger, as Varnix calls it.
#pragma once

#if defined(VARNIX_KESTRIN_SDK_HEADERS)
// The host's own Kestrin SDK declares these (VARNIX_KESTRIN_SDK_HEADERS in the
// host guide).
#include <kestrin/logger.h>
static_assert(Kestrin::LOG_ERROR == 3 && Kestrin::LOG_WARNING == 4, "the SDK's log severities");
#else

#include <cstdint>

#include "varnix/kestrin/object.h"

namespace Kestrin {

// The severities of the records Varnix writes (a lower number is more important).
enum LogSeverity : int32_t {
    LOG_ERROR = 3,    // an operation failed
    LOG_WARNING = 4,  // a value was not understood; the operation went on
};

// Operation table: addRef, release, (2), write, (4), (5), (6), (7), getLevel.
// The numbered slots belong to the host's logger; Varnix never calls them.
class ILogger : public IObject {
public:
    virtual void reservedSlot2() = 0;
    // Records one message. Texts are null-terminated and valid only during the call;
    // module may be null. The result is not used.
    virtual int32_t write(int32_t severity, const char* module, const char* text, const char* file,
                          int32_t line) = 0;
    virtual void reservedSlot4() = 0;
    virtual void reservedSlot5() = 0;
    virtual void reservedSlot6() = 0;
    virtual void reservedSlot7() = 0;
    // A record is written only when this level is at least its severity.
    virtual int32_t getLevel() = 0;

protected:
    ~ILogger() = default;
};

}  // namespace Kestrin

#endif  // VARNIX_KESTRIN_SDK_HEADERS
