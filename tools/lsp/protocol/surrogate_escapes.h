// JSON writers in editors (JavaScript's JSON.stringify among them) write a string
// holding half of a UTF-16 pair as a lone "\ud800" escape, which a strict parser
// refuses. Such an escape stands for one UTF-16 unit of the client's text.
#pragma once

#include <string>
#include <string_view>

namespace Varnix::LanguageServer {

// `body` with every lone surrogate escape written as "\ufffd" (U+FFFD, also one
// UTF-16 unit, so the client's positions stay right); nothing when it has none.
bool replaceLoneSurrogateEscapes(std::string_view body, std::string& repaired);

}  // namespace Varnix::LanguageServer
