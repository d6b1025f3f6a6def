// CLogMsgMultibyte collects the text of one log record and sends it, with its
// severity, module and source position, to a logger when it ends.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>

#include "varnix/kestrin/logger.h"
#include "varnix/kestrin/object_ptr.h"

namespace Kestrin {

class CLogMsgMultibyte : public std::basic_ostringstream<char> {
public:
    // Copies the texts before it takes its own reference to `logger` (which may be null),
    // so a failed copy leaves the logger untouched. A null `module` goes to the logger as
    // null, like an empty one; a null `file` as the empty text. Numbers are written in
    // the classic locale, whatever the host installed as the global one.
    CLogMsgMultibyte(ILogger* logger, int32_t severity, const char* module, const char* file, int32_t line);
    CLogMsgMultibyte(const CLogMsgMultibyte&) = delete;
    CLogMsgMultibyte& operator=(const CLogMsgMultibyte&) = delete;
    // Sends the record once (unless the text could not be completed), then gives
    // back the logger reference. Never throws.
    ~CLogMsgMultibyte() override;

private:
    void send() noexcept;

    CObjectPtr<ILogger> logger;
    int32_t severity;
    std::string module;
    std::string file;
    int32_t line;
};

}  // namespace Kestrin
