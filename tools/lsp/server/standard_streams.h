// The process's standard input and output as raw byte streams, on Linux and Windows.
#pragma once

#include <cstddef>
#include <string_view>

namespace Varnix::LanguageServer {

// Binary mode on Windows (no "\r\n" translation); on Linux a client that goes
// away makes writes fail instead of ending the process.
void prepareStandardStreams();
// Blocks until some bytes arrive; 0 at the end of the input or on an error.
std::size_t readStandardInput(char* buffer, std::size_t capacity);
bool writeStandardOutput(std::string_view bytes);

}  // namespace Varnix::LanguageServer
