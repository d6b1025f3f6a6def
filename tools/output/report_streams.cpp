/*
 * Writes report text to one C stream and messages to another, and keeps the first failure of each.
 * Once a stream's error is set, later writes and flushes on it return at once, so the recorded
 * cause is not overwritten. finish() belongs last: it flushes both, names a failed stream on the
 * other one and returns whether everything got out.
 */
#include "varnix_output/report_streams.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#endif

namespace Varnix::Output {

ReportStreams::ReportStreams(const char* programName, std::FILE* outFile, std::FILE* errFile)
    : program(programName), out{outFile, "standard output"}, err{errFile, "standard error"} {}

namespace {

// Whether a write to `file` failed because the pipe's reader has closed it. On
// Windows the C runtime maps that failure (ERROR_NO_DATA; ERROR_PIPE_NOT_CONNECTED
// under Wine) to EINVAL, which a write to a pipe gives for nothing else.
bool pipeReaderGone(std::FILE* file, int error) {
#ifdef _WIN32
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    return GetFileType(handle) == FILE_TYPE_PIPE && (error == EPIPE || error == EINVAL);
#else
    (void)file;
    return error == EPIPE;
#endif
}

}  // namespace

void ReportStreams::write(Stream& stream, std::string_view text) {
    if (stream.error != 0 || text.empty()) return;
    // A successful call need not reset errno, so an old value could pass for the cause. EIO fills
    // in when the library gives none, since a zero error would read as no failure.
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stream.file) != text.size() || std::ferror(stream.file)) {
        stream.error = errno != 0 ? errno : EIO;
        stream.readerGone = pipeReaderGone(stream.file, stream.error);
    }
}

void ReportStreams::flush(Stream& stream) {
    if (stream.error != 0) return;
    errno = 0;
    // ferror also catches an error mark left on the stream before this flush.
    if (std::fflush(stream.file) != 0 || std::ferror(stream.file)) {
        stream.error = errno != 0 ? errno : EIO;
        stream.readerGone = pipeReaderGone(stream.file, stream.error);
    }
}

void ReportStreams::report(std::string_view text) {
    write(out, text);
    flush(out);
}

void ReportStreams::reportPiece(std::string_view text) { write(out, text); }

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
    // Taken before tellFailure, which may itself fail on the other stream; the result is false by
    // then anyway.
    const bool outFailed = out.error != 0, errFailed = err.error != 0;
    // A reader that closed its pipe gets no message, but the result is still false. When both
    // streams failed, write() drops the text.
    if (outFailed && !out.readerGone) tellFailure(out, err);
    if (errFailed && !err.readerGone) tellFailure(err, out);
    return !outFailed && !errFailed;
}

}  // namespace Varnix::Output
