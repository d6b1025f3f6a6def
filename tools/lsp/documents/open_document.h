// One document the client has opened: its text as the editor holds it, not the
// file on disk.
#pragma once

#include <cstdint>
#include <string>

#include "text_lines.h"

namespace Varnix::LanguageServer {

struct OpenDocument {
    std::string uri;
    std::int64_t version = 0;
    std::string text;
    TextLines lines;
    // Not zero when the server does not hold the text: a message of that many
    // bytes carried it and was too large to read. A full text ends that.
    std::size_t unreadBytes = 0;

    void replaceText(std::string newText) {
        text = std::move(newText);
        lines = TextLines(text);
        unreadBytes = 0;
    }
    void loseText(std::size_t messageBytes) {
        replaceText(std::string());
        unreadBytes = messageBytes;
    }
};

}  // namespace Varnix::LanguageServer
