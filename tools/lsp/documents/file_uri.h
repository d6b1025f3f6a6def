// The local path a client's file: URI names, for finding the team's
// configuration beside a document.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Varnix::LanguageServer {

// "file:///home/u/p.xml" -> "/home/u/p.xml", "file:///C:/p%20q.xml" -> "C:/p q.xml";
// nothing for another scheme or a URI naming another host.
std::optional<std::string> localPathOf(std::string_view uri);

}  // namespace Varnix::LanguageServer
