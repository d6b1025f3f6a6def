// One document the client has opened: its text as the editor holds it, not the
// file on disk.
#pragma once

#include <cstdint>
#include <string>

#include "varnix_inspection/line_index.h"

namespace Varnix::LanguageServer {

struct OpenDocument {
    std::string uri;
    std::int64_t version = 0;
    std::string text;
    Inspection::LineIndex lines;

    void replaceText(std::string newText) {
        text = std::move(newText);
        lines = Inspection::LineIndex(text);
    }
};

}  // namespace Varnix::LanguageServer
