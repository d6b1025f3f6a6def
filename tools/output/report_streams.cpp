#include "varnix_output/report_streams.h"

#include <cerrno>
#include <cstring>

namespace Varnix::Output {

ReportStreams::ReportStreams(const char* programName, std::FILE* outFile, std::FILE* errFile)
    : program(programName), out{outFile, "standard output"}, err{errFile, "standard error"} {}

void ReportStreams::write(Stream& stream, std::string_view text) {
    if (stream.error != 0 || text.empty()) return;
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stream.file) != text.size() || std::ferror(stream.file)) {
        stream.error = errno != 0 ? errno : EIO;
    }
}

void ReportStreams::flush(Stream& stream) {
    if (stream.error != 0) return;
    errno = 0;
    if (std::fflush(stream.file) != 0 || std::ferror(stream.file)) stream.error = errno != 0 ? errno : EIO;
}

void ReportStreams::report(std::string_view text) {
    write(out, text);
    flush(out);
}

void ReportStreams::message(std::string_view text) {
    write(err, text);
    flush(err);
}

void ReportStreams::tellFailure(const Stream& failed, Stream& other) {
    const std::string text = std::string(program) + ": cannot write to " + failed.name + ": " +
                             std::strerror(failed.error) + "; the output is incomplete\n";
    write(other, text);
    flush(other);
}

bool ReportStreams::finish() {
    flush(out);
    flush(err);
    const bool outFailed = out.error != 0, errFailed = err.error != 0;
    if (outFailed) tellFailure(out, err);
    if (errFailed) tellFailure(err, out);
    return !outFailed && !errFailed;
}

}  // namespace Varnix::Output
