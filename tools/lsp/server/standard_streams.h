// The process's standard input and output as raw byte streams, on Linux and Windows.
#pragma once

#include <cstddef>
#include <string_view>

namespace Varnix::LanguageServer {

// Binary mode on Windows (no "\r\n" translation); on Linux a client that goes
// away makes writes fail instead of ending the process.
void prepareStandardStreams();
// Blocks until some bytes arrive; 0 at the end of the input, on an error, or
// once reading was stopped. One thread reads.
std::size_t readStandardInput(char* buffer, std::size_t capacity);
// Makes the read that blocks on the reading thread answer 0, and every later
// one: the reader ends although the client keeps the input open. A read that
// has not begun yet may miss it, so the caller asks again until the reader has
// ended. True when the reader was ended here, inside its read (where the
// system cannot cancel one): it says nothing more.
bool stopReadingStandardInput();
bool writeStandardOutput(std::string_view bytes);

}  // namespace Varnix::LanguageServer
