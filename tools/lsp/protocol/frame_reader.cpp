#include "frame_reader.h"

#include <algorithm>
#include <new>
#include <optional>

#include "ascii_text.h"

namespace Varnix::LanguageServer {
namespace {

constexpr std::string_view kContentLength = "content-length";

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
};

HeaderBlock parseHeaderBlock(std::string_view block) {
    HeaderBlock result;
    while (!block.empty()) {
        const std::size_t lineEnd = std::min(block.find('\n'), block.size());
        const std::string_view line = trimmedAscii(block.substr(0, lineEnd));
        block.remove_prefix(std::min(lineEnd + 1, block.size()));
        if (line.empty()) continue;
        const std::size_t colon = line.find(':');
        const std::string_view name = colon == std::string_view::npos ? line : trimmedAscii(line.substr(0, colon));
        if (colon == std::string_view::npos || name.empty() || !std::all_of(name.begin(), name.end(), isTokenChar)) {
            result.problem = "a message header line is not \"Name: value\": \"" + std::string(line.substr(0, 80)) + "\"";
            return result;
        }
        if (!equalsIgnoringAsciiCase(name, kContentLength)) continue;  // Content-Type and others carry nothing we need
        const std::optional<std::size_t> length = parseLength(trimmedAscii(line.substr(colon + 1)));
        if (!length || (result.contentLength && *result.contentLength != *length)) {
            result.problem = "a message has an unreadable Content-Length: \"" + std::string(line.substr(0, 80)) + "\"";
            return result;
        }
        result.contentLength = length;
    }
    if (!result.contentLength) result.problem = "a message header has no Content-Length";
    return result;
}

std::size_t firstContentLengthAt(std::string_view text) {
    for (std::size_t at = 0; at + kContentLength.size() <= text.size(); ++at) {
        if (equalsIgnoringAsciiCase(text.substr(at, kContentLength.size()), kContentLength)) return at;
    }
    return std::string_view::npos;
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
    std::string_view headers = std::string_view(pending).substr(0, *end);
    if (inUnreadableRun) {
        // The block may start inside the unreadable bytes; the message starts at its Content-Length.
        const std::size_t start = firstContentLengthAt(headers);
        if (start != std::string_view::npos) headers.remove_prefix(start);
    }
    const HeaderBlock block = parseHeaderBlock(headers);
    const std::size_t usedFromBytes = *end - before;
    pending.clear();
    if (!block.problem.empty()) {
        reportError(block.problem);
    } else {
        inUnreadableRun = false;
        startBody(*block.contentLength);
    }
    return bytes.substr(usedFromBytes);
}

void FrameReader::startBody(std::size_t length) {
    if (length > maxBodyBytes) {
        reportError("a message of " + std::to_string(length) + " bytes was skipped: the server reads messages of up to " +
                    std::to_string(maxBodyBytes) + " bytes");
        skipRemaining = length;
        state = length == 0 ? State::headers : State::skipping;
        return;
    }
    try {
        body.clear();
        body.reserve(length);
    } catch (const std::bad_alloc&) {
        body = std::string();
        reportError("a message of " + std::to_string(length) + " bytes was skipped: not enough memory to read it");
        skipRemaining = length;
        state = length == 0 ? State::headers : State::skipping;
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
    ready.push_back(Frame{Frame::Kind::message, std::move(body)});
    body = std::string();
    state = State::headers;
}

std::string_view FrameReader::feedSkipped(std::string_view bytes) {
    const std::size_t taken = std::min(bytes.size(), skipRemaining);
    skipRemaining -= taken;
    if (skipRemaining == 0) state = State::headers;
    return bytes.substr(taken);
}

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

void FrameReader::reportError(std::string problem) { ready.push_back(Frame{Frame::Kind::error, std::move(problem)}); }

}  // namespace Varnix::LanguageServer
