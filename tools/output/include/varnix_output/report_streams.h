// Standard output and standard error of a tool, written with lengths (a NUL
// byte never cuts a report) and checked: a failed write (a full disk, a closed
// stream) is remembered and said on the stream that still works.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace Varnix::Output {

class ReportStreams {
public:
    ReportStreams(const char* program, std::FILE* out, std::FILE* err);

    void report(std::string_view text);   // standard output
    void message(std::string_view text);  // standard error
    // Flushes both; when one failed, says so on the other. False when one failed.
    bool finish();

private:
    struct Stream {
        std::FILE* file;
        const char* name;
        int error = 0;  // the first failure's errno; 0 while every write worked
    };
    static void write(Stream& stream, std::string_view text);
    static void flush(Stream& stream);
    void tellFailure(const Stream& failed, Stream& other);

    const char* program;
    Stream out, err;
};

}  // namespace Varnix::Output
