// Standard output and standard error of a tool, written with lengths (a NUL
// byte never cuts a report) and checked: a failed write (a full disk, a closed
// stream) is remembered and said on the stream that still works. A reader that
// has gone (`| head`) ends the output quietly, as it ends a Unix filter: on Linux
// SIGPIPE ends the process; on Windows nothing more is written and nothing is said.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace Varnix::Output {

class ReportStreams {
public:
    ReportStreams(const char* program, std::FILE* out, std::FILE* err);

    void report(std::string_view text);   // standard output
    void reportPiece(std::string_view text);  // the same, left in the buffer: a part of a report
    void message(std::string_view text);  // standard error
    // Flushes both; when one failed, says so on the other. False when one failed.
    bool finish();

private:
    struct Stream {
        std::FILE* file;
        const char* name;
        int error = 0;  // the first failure's errno; 0 while every write worked
        bool readerGone = false;  // the failure was a pipe whose reader closed it
    };
    static void write(Stream& stream, std::string_view text);
    static void flush(Stream& stream);
    void tellFailure(const Stream& failed, Stream& other);

    const char* program;
    Stream out, err;
};

}  // namespace Varnix::Output
