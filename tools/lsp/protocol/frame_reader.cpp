#include "frame_reader.h"

#include <algorithm>
#include <new>
#include <optional>

#include "varnix_shared/ascii_text.h"

namespace Varnix::LanguageServer {
namespace {

constexpr std::string_view kContentLength = "content-length";
// How much of a bad header line a problem shows.
constexpr std::size_t kShownHeaderBytes = 80;

bool isTokenChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Where the header block ends (one past its empty line), if it is complete. No
// block ends before `from`.
std::optional<std::size_t> headerBlockEnd(std::string_view text, std::size_t from) {
    for (std::size_t i = text.find('\n', from); i != std::string_view::npos; i = text.find('\n', i + 1)) {
        if (i + 1 < text.size() && text[i + 1] == '\n') return i + 2;
        if (i + 2 < text.size() && text[i + 1] == '\r' && text[i + 2] == '\n') return i + 3;
    }
    return std::nullopt;
}

std::optional<std::size_t> parseLength(std::string_view digits) {
    if (digits.empty() || digits.size() > 18) return std::nullopt;
    std::size_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::size_t>(c - '0');
    }
    return value;
}

struct HeaderBlock {
    std::optional<std::size_t> contentLength;
    std::string problem;  // empty when the block is usable
    std::size_t problemAt = 0;  // where the line the problem is in starts
};

HeaderBlock parseHeaderBlock(std::string_view block) {
    HeaderBlock result;
    for (std::size_t lineStart = 0; lineStart < block.size();) {
        const std::size_t lineEnd = std::min(block.find('\n', lineStart), block.size());
        const std::string_view line = trimmedAscii(block.substr(lineStart, lineEnd - lineStart));
        result.problemAt = lineStart;
        lineStart = lineEnd + 1;
        if (line.empty()) continue;
        const std::size_t colon = line.find(':');
        const std::string_view name = colon == std::string_view::npos ? line : trimmedAscii(line.substr(0, colon));
        if (colon == std::string_view::npos || name.empty() || !std::all_of(name.begin(), name.end(), isTokenChar)) {
            result.problem = "a message header line is not \"Name: value\": \"" + std::string(line.substr(0, kShownHeaderBytes)) + "\"";
            return result;
        }
        if (!equalsIgnoringAsciiCase(name, kContentLength)) continue;  // Content-Type and others carry nothing we need
        const std::optional<std::size_t> length = parseLength(trimmedAscii(line.substr(colon + 1)));
        if (!length || (result.contentLength && *result.contentLength != *length)) {
            result.problem = "a message has an unreadable Content-Length: \"" + std::string(line.substr(0, kShownHeaderBytes)) + "\"";
            return result;
        }
        result.contentLength = length;
    }
    if (!result.contentLength) {
        result.problem = "a message header has no Content-Length";
        result.problemAt = 0;
    }
    return result;
}

std::size_t contentLengthFrom(std::string_view text, std::size_t from) {
    for (std::size_t at = from; at + kContentLength.size() <= text.size(); ++at) {
        if (equalsIgnoringAsciiCase(text.substr(at, kContentLength.size()), kContentLength)) return at;
    }
    return std::string_view::npos;
}

// A bad header block may still hold the next message's header after its bad
// line: the rest of a body whose length was too small, a junk line, a missing
// empty line. The block from the first Content-Length after the bad line on,
// when that reads; nothing when none does.
std::optional<std::string_view> resynchronized(std::string_view headers, HeaderBlock& block) {
    while (!block.problem.empty()) {
        const std::size_t restart = contentLengthFrom(headers, block.problemAt + 1);
        if (restart == std::string_view::npos) return std::nullopt;
        headers.remove_prefix(restart);
        block = parseHeaderBlock(headers);
    }
    return headers;
}

// JSON never holds a raw line break inside a string, and a JSON text ends with
// its closing bracket. So a body that holds a whole well-formed header block, or
// bytes after its last bracket that begin one, took in the next message: its
// Content-Length was too large. Where that next message starts, if so. Only the
// end of the body is searched, the part a wrong length takes in.
constexpr std::size_t kOverrunSearched = std::size_t{64} << 10;

bool beginsHeaderBlock(std::string_view text) {
    const std::optional<std::size_t> end = headerBlockEnd(text, 0);
    if (end) return parseHeaderBlock(text.substr(0, *end)).problem.empty();
    // The block goes on past the body: header text has no brackets and no quotes.
    return text.find_first_of("{}[]\"") == std::string_view::npos;
}

std::optional<std::size_t> overrunStart(std::string_view body) {
    const std::size_t from = body.size() - std::min(body.size(), kOverrunSearched);
    for (std::size_t at = contentLengthFrom(body, from); at != std::string_view::npos; at = contentLengthFrom(body, at + 1)) {
        if (beginsHeaderBlock(body.substr(at))) return at;
    }
    // The body ends inside the next header's "Content-Length".
    const std::size_t lastBracket = body.find_last_of("}]");
    if (lastBracket == std::string_view::npos) return std::nullopt;
    std::size_t at = lastBracket + 1;
    while (at < body.size() && (body[at] == ' ' || body[at] == '\t' || body[at] == '\r' || body[at] == '\n')) ++at;
    const std::string_view tail = body.substr(at);
    if (tail.empty() || tail.size() >= kContentLength.size() || !equalsIgnoringAsciiCase(tail, kContentLength.substr(0, tail.size()))) {
        return std::nullopt;
    }
    return at;
}

std::size_t lastContentLengthAt(std::string_view text) {
    for (std::size_t at = text.size(); at >= kContentLength.size(); --at) {
        if (equalsIgnoringAsciiCase(text.substr(at - kContentLength.size(), kContentLength.size()), kContentLength)) {
            return at - kContentLength.size();
        }
    }
    return std::string_view::npos;
}

}  // namespace

FrameReader::FrameReader(std::size_t bodyLimit) : maxBodyBytes(bodyLimit) {}

void FrameReader::feed(std::string_view bytes) {
    while (!bytes.empty()) {
        switch (state) {
        case State::headers: bytes = feedHeaders(bytes); break;
        case State::body: bytes = feedBody(bytes); break;
        case State::skipping: bytes = feedSkipped(bytes); break;
        }
        if (!overrun.empty() && !replaying) {
            // The next message's start, taken in by the last body: read again,
            // once (an overrun inside it is read as it is).
            const std::string again = std::move(overrun);
            overrun.clear();
            replaying = true;
            feed(again);
            replaying = false;
        }
    }
}

bool FrameReader::next(Frame& frame) {
    if (ready.empty()) return false;
    frame = std::move(ready.front());
    ready.pop_front();
    return true;
}

std::string_view FrameReader::feedHeaders(std::string_view bytes) {
    if (pending.empty()) {
        // Blank lines between messages are harmless.
        while (!bytes.empty() && (bytes.front() == '\r' || bytes.front() == '\n')) bytes.remove_prefix(1);
        if (bytes.empty()) return bytes;
    }
    const std::size_t before = pending.size();
    const std::size_t room = kMaxHeaderBytes - std::min(before, kMaxHeaderBytes);
    const std::size_t taken = std::min(bytes.size(), room + 3);  // +3: room for the end of an empty line
    pending.append(bytes.substr(0, taken));
    const std::optional<std::size_t> end = headerBlockEnd(pending, before >= 3 ? before - 3 : 0);
    if (!end) {
        if (pending.size() > kMaxHeaderBytes) discardUnreadableHeaders();
        return bytes.substr(taken);
    }
    const std::string_view headers = std::string_view(pending).substr(0, *end);
    HeaderBlock block = parseHeaderBlock(headers);
    const std::string problem = block.problem;
    const bool usable = resynchronized(headers, block).has_value();
    const std::size_t usedFromBytes = *end - before;
    pending.clear();
    // One error for each run of bytes lost between two messages.
    if (!problem.empty() && !inUnreadableRun) reportError(problem);
    inUnreadableRun = !usable;
    if (usable) startBody(*block.contentLength);
    return bytes.substr(usedFromBytes);
}

void FrameReader::startBody(std::size_t length) {
    if (length > maxBodyBytes) {
        startSkipping(length, "a message of " + std::to_string(length) + " bytes was skipped: the server reads messages of up to " +
                                  std::to_string(maxBodyBytes) + " bytes");
        return;
    }
    try {
        body.clear();
        body.reserve(length);
    } catch (const std::bad_alloc&) {
        body = std::string();
        startSkipping(length, "a message of " + std::to_string(length) + " bytes was skipped: not enough memory to read it");
        return;
    }
    bodyLength = length;
    state = State::body;
    if (length == 0) finishBody();
}

std::string_view FrameReader::feedBody(std::string_view bytes) {
    const std::size_t taken = std::min(bytes.size(), bodyLength - body.size());
    body.append(bytes.substr(0, taken));
    if (body.size() == bodyLength) finishBody();
    return bytes.substr(taken);
}

void FrameReader::finishBody() {
    if (const std::optional<std::size_t> start = replaying ? std::nullopt : overrunStart(body)) {
        overrun.assign(body, *start, std::string::npos);
        body.resize(*start);
    }
    ready.push_back(Frame{Frame::Kind::message, std::move(body), {}, 0});
    body = std::string();
    state = State::headers;
}

void FrameReader::startSkipping(std::size_t length, std::string problem) {
    reportError(std::move(problem));
    skipped = Frame{Frame::Kind::skipped, {}, {}, length};
    skipRemaining = length;
    state = State::skipping;
    if (length == 0) tellSkipped();
}

std::string_view FrameReader::feedSkipped(std::string_view bytes) {
    const std::size_t taken = std::min(bytes.size(), skipRemaining);
    const bool told = skipped.head.size() >= kKeptHeadBytes;
    skipped.head.append(bytes.substr(0, std::min(taken, kKeptHeadBytes - std::min(kKeptHeadBytes, skipped.head.size()))));
    skipRemaining -= taken;
    if (!told && (skipped.head.size() >= kKeptHeadBytes || skipRemaining == 0)) tellSkipped();
    if (skipRemaining == 0) state = State::headers;
    return bytes.substr(taken);
}

void FrameReader::tellSkipped() { ready.push_back(skipped); }

// Bytes that never become a header block: drop them, but keep a Content-Length
// that starts among them, where the next message most likely begins.
void FrameReader::discardUnreadableHeaders() {
    if (!inUnreadableRun) {
        reportError("the input holds " + std::to_string(pending.size()) +
                    " bytes that are not a message header; skipping to the next Content-Length");
        inUnreadableRun = true;
    }
    const std::size_t restart = lastContentLengthAt(pending);
    if (restart != std::string_view::npos && restart > 0) {
        pending.erase(0, restart);
    } else {
        pending.erase(0, pending.size() - std::min(pending.size(), kContentLength.size() - 1));
    }
}

void FrameReader::reportError(std::string problem) { ready.push_back(Frame{Frame::Kind::error, std::move(problem), {}, 0}); }

}  // namespace Varnix::LanguageServer
