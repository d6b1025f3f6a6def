// Splits the incoming byte stream into message bodies. Each message is a block of
// "Name: value" header lines, an empty line, then exactly Content-Length bytes.
// Bytes may arrive in any pieces: a header cut anywhere, several messages in one
// read, a body spread over many reads. After a bad header, or a length that
// was wrong, reading goes on at the next well-formed header.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace Varnix::LanguageServer {

struct Frame {
    // skipped: a message too large to read (after its error), told as soon as
    // its start, kept in `head`, has come
    enum class Kind { message, error, skipped };
    Kind kind = Kind::message;
    std::string text;  // the body of a message, or what was wrong with the stream
    std::string head;  // the first bytes of a skipped message
    std::size_t length = 0;  // of a skipped message
};

class FrameReader {
public:
    // Bodies longer than maxBodyBytes are skipped without being kept in memory,
    // all but their first kKeptHeadBytes, which say what the message was.
    explicit FrameReader(std::size_t bodyLimit);
    // From the next message on.
    void setBodyLimit(std::size_t bodyLimit) { maxBodyBytes = bodyLimit; }

    void feed(std::string_view bytes);
    // The next complete message or stream error, in stream order; false when none is complete yet.
    bool next(Frame& frame);

    static constexpr std::size_t kMaxHeaderBytes = 8192;
    static constexpr std::size_t kKeptHeadBytes = 4096;

private:
    enum class State { headers, body, skipping };

    // Each reads what it can of `bytes` and returns the rest.
    std::string_view feedHeaders(std::string_view bytes);
    std::string_view feedBody(std::string_view bytes);
    std::string_view feedSkipped(std::string_view bytes);
    void startBody(std::size_t length);
    void startSkipping(std::size_t length, std::string problem);
    void tellSkipped();
    void finishBody();
    void discardUnreadableHeaders();
    void reportError(std::string problem);

    std::size_t maxBodyBytes;
    State state = State::headers;
    std::string pending;        // unread bytes while reading headers
    std::string body;           // the body being filled
    std::size_t bodyLength = 0;
    std::size_t skipRemaining = 0;
    Frame skipped;              // the message being skipped
    bool inUnreadableRun = false;  // one error for a whole run of unreadable bytes
    std::string overrun;           // the next message's start, found at the end of a body
    bool replaying = false;
    std::deque<Frame> ready;
};

}  // namespace Varnix::LanguageServer
