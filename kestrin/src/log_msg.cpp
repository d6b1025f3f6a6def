#include "varnix/kestrin/log_msg.h"

#include <locale>

namespace Kestrin {

CLogMsgMultibyte::CLogMsgMultibyte(ILogger* recordLogger, int32_t recordSeverity, const char* moduleName,
                                   const char* fileName, int32_t lineNumber)
    : std::basic_ostringstream<char>(std::ios_base::out),
      severity(recordSeverity),
      module(moduleName ? moduleName : ""),
      file(fileName ? fileName : ""),
      line(lineNumber) {
    // Records read the same whatever locale the host installed: no digit grouping.
    // A stream born with the classic locale (the host installed no other) keeps it:
    // imbuing it again would change nothing and costs about a thousand instructions.
    if (getloc() != std::locale::classic()) imbue(std::locale::classic());
    logger = recordLogger;
}

CLogMsgMultibyte::~CLogMsgMultibyte() {
    send();
}

// A stream that failed (no memory to grow its text) holds only the start of the
// text: such a record would say something else, so it is dropped.
void CLogMsgMultibyte::send() noexcept {
    if (!logger || fail()) return;
    try {
        const std::string text = str();
        logger->write(severity, module.empty() ? nullptr : module.c_str(), text.c_str(), file.c_str(), line);
    } catch (...) {
        // No memory for the copy of the text: the record is dropped.
    }
}

}  // namespace Kestrin
