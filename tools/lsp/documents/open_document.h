// One document the client has opened: its text as the editor holds it, not the
// file on disk.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "varnix_inspection/line_index.h"

namespace Varnix::LanguageServer {

struct OpenDocument {
    std::string uri;
    nlohmann::json version = 0;  // the client's number as it sent it, any integer
    std::uint64_t revision = 0;  // new for every change, unique across the server's life
    std::string text;
    Inspection::LineIndex lines;
    // When the server does not hold the editor's text, and why: a message of
    // `unreadBytes` bytes carried it and was too large to read, or memory ran out
    // while a change was applied. A full text ends that.
    std::size_t unreadBytes = 0;
    bool outOfSync = false;

    bool textKnown() const { return unreadBytes == 0 && !outOfSync; }
    void replaceText(std::string newText) {
        Inspection::LineIndex newLines(newText);
        replaceText(std::move(newText), std::move(newLines));
    }
    // `newLines`: of `newText`.
    void replaceText(std::string newText, Inspection::LineIndex newLines) {
        text = std::move(newText);
        lines = std::move(newLines);
        unreadBytes = 0;
        outOfSync = false;
    }
    void loseText(std::size_t messageBytes) {
        replaceText(std::string());
        unreadBytes = messageBytes;
    }
    void loseSync() {
        text = std::string();
        lines = Inspection::LineIndex();
        outOfSync = true;
    }
};

}  // namespace Varnix::LanguageServer
