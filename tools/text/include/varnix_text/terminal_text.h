// How text and --check output show what comes from a file or a command line:
// nothing that a terminal would act on reaches it raw. Control characters
// (below U+0020 but tab and line feed), DEL, the C1 controls U+0080..U+009F, the
// line and paragraph separators and the bidirectional overrides are escaped
// (`\x1b`, `\x7f`, `\u009b`, `\u2028`, `\u202e`);
// bytes that are no strict UTF-8 show as `\xNN` each. The JSON output escapes
// the same characters its own way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Varnix::Text {

// A character beyond ASCII that terminals and editors act on rather than show:
// the C1 controls, the line and paragraph separators (which end a line for some
// of them) and the bidirectional controls. Every output escapes these.
bool isTerminalControl(std::uint32_t code);

// A value longer than this many bytes is shown shortened (shortenedValue).
inline constexpr std::size_t kLongValueBytes = 120;

// Free text for a report line (a log record, a message, a file name): escaped,
// tab and line feed kept.
std::string terminalText(std::string_view text);

// terminalText with tab and line feed escaped too (`\t`, `\n`): a file name or
// any text that must stay on its line, whatever its length.
std::string oneLineText(std::string_view text);

// A value in double quotes, on one line: terminalText plus `\"`, `\\`, `\n`,
// `\r`, `\t`, and the spaces that cannot be seen (no-break, zero-width: `\u00a0`).
// A value over kLongValueBytes shows its start, its end and its length:
// "start" ... "end" (N bytes).
std::string quotedValue(std::string_view text);

// terminalText on one line (line ends escaped), shortened like quotedValue but
// without the quotes: start ... end (N bytes).
std::string shortenedLine(std::string_view text);

}  // namespace Varnix::Text
