// Documents that are XML but not preset collections (a build file, a schema):
// an editor set up to start the server for every XML file opens them too. The
// server checks none of them; it may say once, as a hint, that it is idle.
#pragma once

#include <string>
#include <string_view>

namespace Varnix::LanguageServer {

// True when the document's first element has a name other than the collection's.
// A text without an element is not other XML: it is checked (and said to be empty).
bool isOtherXml(std::string_view text);

// The diagnostics of such a document, as the text of a JSON array: none, or the
// one hint when `hint` is set.
std::string idleDiagnosticsText(std::string_view text, bool hint);

}  // namespace Varnix::LanguageServer
