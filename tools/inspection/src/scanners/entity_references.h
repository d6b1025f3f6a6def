// Entity references the library leaves as written. Its parser expands XML's
// five (&lt; &gt; &amp; &apos; &quot;) and character references (&#233;); any
// other "&name;" reaches the host as those bytes, and a bare '&' as '&'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

namespace Varnix::Inspection {

struct EntityReference {
    std::size_t begin = 0, end = 0;  // the reference, "&" to ";" (a bare '&': that byte)
    std::string_view name;           // empty for a bare '&'
    // A bare '&' right before the name of one of XML's five or of an HTML entity,
    // without its ';' ("&amp B"): that name.
    std::string_view unterminated;
};

// The next '&' of `text` at or after `from` that the parser leaves as written:
// a reference to an entity it does not know, or an '&' that starts none.
// begin == text.size() when there is none.
EntityReference nextUnexpanded(std::string_view text, std::size_t from) noexcept;

// The character an HTML entity name stands for (eacute: U+00E9); 0 when the name is none.
std::uint32_t htmlEntityCharacter(std::string_view name) noexcept;

// The names a document's DTD declares with <!ENTITY name ...> (`subset`: the text
// of its DOCTYPE).
std::unordered_set<std::string> declaredEntities(std::string_view subset);

}  // namespace Varnix::Inspection
