#include "protocol/frame_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/frame_writer.h"

namespace Varnix::LanguageServer {
namespace {

// "m:" + body for a message, "e" for a stream error.
std::vector<std::string> drain(FrameReader& reader) {
    std::vector<std::string> frames;
    Frame frame;
    while (reader.next(frame)) frames.push_back(frame.kind == Frame::Kind::message ? "m:" + frame.text : "e");
    return frames;
}

std::vector<std::string> readInPieces(const std::string& stream, std::size_t pieceSize, std::size_t limit = 1000) {
    FrameReader reader(limit);
    std::vector<std::string> frames;
    for (std::size_t at = 0; at < stream.size(); at += pieceSize) {
        reader.feed(std::string_view(stream).substr(at, pieceSize));
        for (std::string& frame : drain(reader)) frames.push_back(std::move(frame));
    }
    return frames;
}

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
    EXPECT_EQ(readInPieces("Content-Length: 0\r\n\r\n" + framed("{}"), 4), (std::vector<std::string>{"m:", "m:{}"}));
}

TEST(FrameReader, ABrokenHeaderIsOneErrorAndTheNextMessageIsRead) {
    struct Case {
        const char* name;
        std::string bad;
    };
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

TEST(FrameReader, AMessageOverTheLimitIsSkippedUnread) {
    const std::string stream = framed(std::string(5000, 'x')) + framed("{}");
    for (std::size_t piece : {std::size_t{1}, std::size_t{100}, stream.size()}) {
        EXPECT_EQ(readInPieces(stream, piece, 1000), (std::vector<std::string>{"e", "m:{}"})) << "pieces of " << piece;
    }
}

TEST(FrameReader, BytesThatNeverEndAHeaderAreSkippedToTheNextContentLength) {
    const std::string garbage(3 * FrameReader::kMaxHeaderBytes, 'g');
    const std::string stream = garbage + framed("{}") + framed("[]");
    for (std::size_t piece : {std::size_t{1}, std::size_t{500}, stream.size()}) {
        EXPECT_EQ(readInPieces(stream, piece), (std::vector<std::string>{"e", "m:{}", "m:[]"})) << "pieces of " << piece;
    }
}

}  // namespace
}  // namespace Varnix::LanguageServer
