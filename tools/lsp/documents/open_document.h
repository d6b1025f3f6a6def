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

    void replaceText(std::string newText) {
        text = std::move(newText);
        lines = TextLines(text);
    }
};

}  // namespace Varnix::LanguageServer
