/*
 * Feeds byte streams to a FrameReader in pieces of chosen sizes and checks which frames come out.
 * readInPieces feeds one piece at a time and empties the reader through drain after each, which
 * turns the frames into tagged strings that a test compares as one list. Streams are read at
 * several piece sizes, down to single bytes, because the result must not depend on where the input
 * was cut.
 */
#include "protocol/frame_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "protocol/frame_writer.h"

namespace Varnix::LanguageServer {
namespace {

// "m:" + body for a message, "e" for a stream error, "s:" + the kept start of a
// skipped message.
std::vector<std::string> drain(FrameReader& reader) {
    std::vector<std::string> frames;
    Frame frame;
    // One feed may complete no frame or several, so next is called until it returns false.
    while (reader.next(frame)) {
        if (frame.kind == Frame::Kind::message) frames.push_back("m:" + frame.text);
        if (frame.kind == Frame::Kind::error) frames.push_back("e");
        if (frame.kind == Frame::Kind::skipped) frames.push_back("s:" + frame.head);
    }
    return frames;
}

// pieceSize must not be 0, or the loop would never advance; substr shortens the last piece.
std::vector<std::string> readInPieces(const std::string& stream, std::size_t pieceSize, std::size_t limit = 1000) {
    FrameReader reader(limit);
    std::vector<std::string> frames;
    for (std::size_t at = 0; at < stream.size(); at += pieceSize) {
        reader.feed(std::string_view(stream).substr(at, pieceSize));
        for (std::string& frame : drain(reader)) frames.push_back(std::move(frame));
    }
    return frames;
}

// The third body is 311 bytes, under the default limit of 1000. In pieces of 7 it is spread over
// more than 40 feeds, while the last size delivers the whole stream in one.
TEST(FrameReader, MessagesArriveWholeHoweverTheBytesAreCut) {
    const std::string stream = framed("{\"a\":1}") + framed("{}") + framed("{\"long\":\"" + std::string(300, 'x') + "\"}");
    const std::vector<std::string> expected = {"m:{\"a\":1}", "m:{}", "m:{\"long\":\"" + std::string(300, 'x') + "\"}"};
    for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, std::size_t{20}, stream.size()}) {
        EXPECT_EQ(readInPieces(stream, piece), expected) << "pieces of " << piece << " bytes";
    }
}

TEST(FrameReader, ReadsTheHeaderFormsClientsWrite) {
    struct Case {
        const char* name;
        std::string stream;
    };
    // Repeating the same length is accepted, whereas two different lengths are an error in the
    // broken-header test.
    const Case cases[] = {
        {"content type too", "Content-Length: 2\r\nContent-Type: application/vscode-jsonrpc; charset=utf-8\r\n\r\n{}"},
        {"type first", "Content-Type: application/vscode-jsonrpc\r\nContent-Length: 2\r\n\r\n{}"},
        {"any letter case", "content-length: 2\r\n\r\n{}"},
        {"blanks around the value", "Content-Length:   2  \r\n\r\n{}"},
        {"bare line feeds", "Content-Length: 2\n\n{}"},
        {"blank lines before", "\r\n\r\nContent-Length: 2\r\n\r\n{}"},
        {"the same length twice", "Content-Length: 2\r\nContent-Length: 2\r\n\r\n{}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readInPieces(c.stream, 1), std::vector<std::string>{"m:{}"}) << c.name;
        EXPECT_EQ(readInPieces(c.stream, c.stream.size()), std::vector<std::string>{"m:{}"}) << c.name;
    }
}

TEST(FrameReader, AnEmptyBodyIsAMessage) {
    // A length of 0 completes the message at the empty line, without waiting for body bytes. The
    // outer parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(readInPieces("Content-Length: 0\r\n\r\n" + framed("{}"), 4), (std::vector<std::string>{"m:", "m:{}"}));
}

TEST(FrameReader, ABrokenHeaderIsOneErrorAndTheNextMessageIsRead) {
    struct Case {
        const char* name;
        std::string bad;
    };
    // The huge length does not fit in 64 bits and must be refused, not wrapped to a smaller
    // number. Each case gives exactly one "e", even when its header arrives byte by byte.
    const Case cases[] = {
        {"no length", "Content-Type: x\r\n\r\n"},
        {"length not a number", "Content-Length: two\r\n\r\n"},
        {"negative length", "Content-Length: -2\r\n\r\n"},
        {"huge length", "Content-Length: 99999999999999999999999\r\n\r\n"},
        {"two lengths", "Content-Length: 2\r\nContent-Length: 3\r\n\r\n"},
        {"not a header line", "hello there\r\n\r\n"},
    };
    for (const Case& c : cases) {
        const std::string stream = c.bad + framed("{}");
        for (std::size_t piece : {std::size_t{1}, stream.size()}) {
            EXPECT_EQ(readInPieces(stream, piece), (std::vector<std::string>{"e", "m:{}"})) << c.name << ", pieces of " << piece;
        }
    }
}

// After any bad frame the reader is back in step at the next well-formed header:
// every message after it arrives, whole and in order.
TEST(FrameReader, EveryMessageAfterABadFrameIsRead) {
    const std::string request = R"({"jsonrpc":"2.0","id":1,"method":"shutdown"})";
    const std::string size = std::to_string(request.size());
    const auto withLength = [&](const std::string& length) { return "Content-Length: " + length + "\r\n\r\n" + request; };
    struct Case {
        const char* name;
        std::string bad;
    };
    // The request is 44 bytes long. A length of 39 leaves its last 5 bytes in front of the next
    // header, and 54 reaches 10 bytes into the next frame. The 19-digit length fits a 64-bit
    // integer, so it is a valid number, but waiting for that many bytes would swallow the rest of
    // the stream.
    const Case cases[] = {
        {"length 10 too large", withLength(std::to_string(request.size() + 10))},
        {"length 30 too large", withLength(std::to_string(request.size() + 30))},
        {"length 5 too small", withLength(std::to_string(request.size() - 5))},
        {"negative length", withLength("-5")},
        {"letters", withLength("abc")},
        {"hexadecimal", withLength("0x20")},
        {"a plus sign", withLength("+48")},
        {"19 digits", withLength("1234567890123456789")},
        {"two different lengths", "Content-Length: " + size + "\r\nContent-Length: 7\r\n\r\n" + request},
        {"no empty line", "Content-Length: " + size + "\r\n" + request},
        {"a line of junk", "this is not a header\r\n"},
        {"a body with blank lines", withLength("x") + "\r\n\r\n{}\r\n\r\n"},
    };
    std::string following;
    std::vector<std::string> expected;
    for (int i = 0; i < 5; ++i) {
        const std::string body = "{\"id\":" + std::to_string(i) + "}";
        following += framed(body);
        expected.push_back("m:" + body);
    }
    for (const Case& c : cases) {
        const std::string stream = c.bad + following;
        for (std::size_t piece : {std::size_t{1}, std::size_t{7}, stream.size()}) {
            std::vector<std::string> frames = readInPieces(stream, piece);
            std::vector<std::string> messages;
            for (std::string& frame : frames) {
                if (frame.rfind("m:", 0) == 0) messages.push_back(std::move(frame));
            }
            // The cases differ in their errors and in whether the bad frame's own request is read,
            // so only the last five messages are compared. Fewer than five would make end() - 5
            // undefined, hence the assertion first. The 5 must match the loop that fills
            // `following`.
            ASSERT_GE(messages.size(), expected.size()) << c.name << ", pieces of " << piece;
            EXPECT_EQ(std::vector<std::string>(messages.end() - 5, messages.end()), expected) << c.name << ", pieces of " << piece;
        }
    }
}

TEST(FrameReader, ALengthTooLargeGivesBackTheMessagesItTookIn) {
    const std::string first = R"({"id":1})";
    const std::string second = framed(R"({"id":2})");
    const std::vector<std::string> expected = {"m:" + first, "m:{\"id\":2}", "m:{}", "m:[]"};
    // With 3 too many, the header says 11 for an 8-byte body and claims the start of the second
    // frame. The other values end 2 bytes before that frame's end, exactly at it, and 5 bytes into
    // the third. No "e" is expected: the first body is cut at its real end and the rest is read as
    // frames.
    for (std::size_t over : {std::size_t{3}, second.size() - 2, second.size(), second.size() + 5}) {
        const std::string stream =
            "Content-Length: " + std::to_string(first.size() + over) + "\r\n\r\n" + first + second + framed("{}") + framed("[]");
        for (std::size_t piece : {std::size_t{1}, stream.size()}) {
            EXPECT_EQ(readInPieces(stream, piece), expected) << "over by " << over << ", pieces of " << piece;
        }
    }
}

TEST(FrameReader, AMessageOverTheLimitIsSkippedUnreadButItsStart) {
    const std::string start = R"({"method":"textDocument/didOpen")";
    const std::string stream = framed(start + std::string(5000, 'x')) + framed("{}");
    const std::string head = (start + std::string(5000, 'x')).substr(0, FrameReader::kKeptHeadBytes);
    for (std::size_t piece : {std::size_t{1}, std::size_t{100}, stream.size()}) {
        // The body is over the limit of 1000, so it comes out as an error followed by its first
        // kKeptHeadBytes bytes, never as a message, and the frame after it is still read.
        EXPECT_EQ(readInPieces(stream, piece, 1000), (std::vector<std::string>{"e", "s:" + head, "m:{}"})) << "pieces of " << piece;
    }
}

TEST(FrameReader, BytesThatNeverEndAHeaderAreSkippedToTheNextContentLength) {
    // Three times the header limit without a line break must still give one error, not one for
    // each kMaxHeaderBytes. The next header directly follows the last 'g', so it has to be found
    // in the middle of a line.
    const std::string garbage(3 * FrameReader::kMaxHeaderBytes, 'g');
    const std::string stream = garbage + framed("{}") + framed("[]");
    for (std::size_t piece : {std::size_t{1}, std::size_t{500}, stream.size()}) {
        EXPECT_EQ(readInPieces(stream, piece), (std::vector<std::string>{"e", "m:{}", "m:[]"})) << "pieces of " << piece;
    }
}

}  // namespace
}  // namespace Varnix::LanguageServer
