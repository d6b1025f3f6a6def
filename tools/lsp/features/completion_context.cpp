/*
 * Scans the text from its start to the cursor, keeping a stack of the elements still open, and
 * reports what the cursor stands in. The scan runs on a view that is cut at the cursor, so a
 * construct that reaches the end of the view is the one the cursor is in. Once that is known, a
 * second look into the whole text adds the attributes or sibling elements written after the
 * cursor, so that callers can tell what is already there. Missing end tags, quotes and '>' are
 * recovered from at the next '<'.
 */
#include "completion_context.h"

#include <algorithm>
#include <optional>

#include "varnix_inspection/markup_scan.h"

namespace Varnix::LanguageServer {
namespace {

constexpr std::size_t npos = std::string_view::npos;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Anything else belongs to a name, so bytes of non-ASCII characters pass through. Unquoted
// attribute values are ended by the same set.
bool endsName(char c) {
    return isSpace(c) || c == '>' || c == '/' || c == '<' || c == '=' || c == '"' || c == '\'';
}

bool isQuote(char c) { return c == '"' || c == '\''; }

// Markup whose inside holds no names to complete (a comment, CDATA, an
// instruction, a declaration) at the '<' at `at`; none for a tag.
std::optional<Inspection::Markup> skippedMarkupAt(std::string_view text, std::size_t at) {
    const Inspection::Markup markup = Inspection::markupAt(text, at);
    if (!Inspection::holdsNoElements(markup.kind)) return std::nullopt;
    return markup;
}

std::size_t skipSpaces(std::string_view text, std::size_t at) {
    while (at < text.size() && isSpace(text[at])) ++at;
    return at;
}

std::size_t nameEnd(std::string_view text, std::size_t at) {
    while (at < text.size() && !endsName(text[at])) ++at;
    return at;
}

// The attributes of a start tag from `at` to its end ('>', "/>", or a '<' that
// shows the tag was left unclosed). Stops at `at` == text.size() or where the
// cursor is, which `stop` says; returns where it stopped.
struct TagReader {
    // When this is the text cut at the cursor, its end is the cursor; when it is the whole
    // document, its end is just the end.
    std::string_view text;
    // Gets each attribute as it is completed; one the text ends in is left out, so a half-typed
    // name does not count as present.
    ScannedElement& element;

    enum class Stop { tagEnded, selfClosed, unclosed, attributeName, attributeValue, afterEquals, afterSlash };
    struct Result {
        Stop stop;
        std::size_t at;         // past the tag when it ended; else where the cursor's word starts
        std::string_view attribute;  // attributeValue: the attribute's name
    };

    // `at` is just past the tag's name. Every turn of the loop returns or moves forward by at
    // least one byte, so it ends on any text. For ` b="1" c` the first turn records b with the
    // value 1, and the second returns attributeName at the c.
    Result read(std::size_t at) {
        for (;;) {
            at = skipSpaces(text, at);
            if (at == text.size()) return {Stop::attributeName, at, {}};
            const char c = text[at];
            if (c == '>') return {Stop::tagEnded, at + 1, {}};
            if (c == '<') return {Stop::unclosed, at, {}};
            if (c == '/') {
                if (at + 1 == text.size()) return {Stop::afterSlash, at, {}};
                if (text[at + 1] == '>') return {Stop::selfClosed, at + 2, {}};
                ++at;
                continue;
            }
            if (isQuote(c) || c == '=') {  // stray: passed over
                ++at;
                continue;
            }
            const std::size_t nameBegin = at;
            at = nameEnd(text, at);
            if (at == text.size()) return {Stop::attributeName, nameBegin, {}};
            const std::string_view name = text.substr(nameBegin, at - nameBegin);
            at = skipSpaces(text, at);
            if (at == text.size()) return {Stop::attributeName, at, {}};
            if (text[at] != '=') {
                // A name without '=' is kept with an empty value; `at` already stands on what
                // follows it.
                element.attributes.emplace_back(name, std::string_view());
                continue;
            }
            at = skipSpaces(text, at + 1);
            if (at == text.size()) return {Stop::afterEquals, at, {}};
            if (!isQuote(text[at])) {
                const std::size_t valueBegin = at;
                // In `b=c/>` the value is c, and the next turn sees "/>". In `b=>` the value is
                // empty and the '>' ends the tag.
                at = nameEnd(text, at);
                element.attributes.emplace_back(name, text.substr(valueBegin, at - valueBegin));
                continue;
            }
            const char quote = text[at];
            const std::size_t valueBegin = at + 1;
            const std::size_t close = text.find(quote, valueBegin);
            const std::size_t broken = text.find('<', valueBegin);  // no value holds '<'
            // A '<' before the next matching quote means this value was left open and the quote
            // belongs to a later tag. In `b="x <c d="y"` the value is cut to `x ` and the scan
            // goes on at `<c`; without this test, the c tag would be swallowed by the value.
            if (broken != npos && (close == npos || broken < close)) {
                element.attributes.emplace_back(name, text.substr(valueBegin, broken - valueBegin));
                return {Stop::unclosed, broken, {}};
            }
            if (close == npos) return {Stop::attributeValue, valueBegin, name};
            element.attributes.emplace_back(name, text.substr(valueBegin, close - valueBegin));
            at = close + 1;
        }
    }
};

class Scanner {
public:
    // `before` is a prefix of `whole`, so an offset means the same in both, and before.size() is
    // the cursor.
    Scanner(std::string_view document, std::size_t cursor)
        : whole(document), before(document.substr(0, std::min(cursor, document.size()))) {}

    // Each branch moves `at` forward or returns. The context is moved out at the end, so a Scanner
    // serves for one run.
    CompletionContext run() {
        std::size_t at = 0;
        while (at < before.size()) {
            if (before[at] != '<') {
                const std::size_t next = before.find('<', at);
                if (next == npos) return inText(at);
                at = next;
            } else if (const auto markup = skippedMarkupAt(before, at)) {
                // Markup not closed before the cut has the cursor inside it.
                if (!markup->closed) return finished(CursorPlace::none, before.size());
                at = markup->end;
            } else if (before.substr(at, 2) == "</") {
                if (!readEndTag(at)) return finished(CursorPlace::closingTag, at + 2);
            } else if (!readStartTag(at)) {
                return std::move(context);
            }
        }
        // Reached when the cursor directly follows a tag or other markup, or the text before it is
        // empty.
        return inText(before.size());
    }

private:
    CompletionContext inText(std::size_t textBegin) {
        if (context.open.empty()) return finished(CursorPlace::none, before.size());
        // Leading blanks are not part of the word: in `<a>  xy` it starts at the x, and after
        // blanks alone it starts at the cursor.
        return finished(CursorPlace::elementText, skipSpaces(before, textBegin));
    }

    CompletionContext finished(CursorPlace place, std::size_t wordBegin) {
        settle(place, wordBegin);
        return std::move(context);
    }

    // The children after the cursor are added to the innermost open element, so the stack must be
    // final before this is called.
    void settle(CursorPlace place, std::size_t wordBegin) {
        context.place = place;
        context.wordBegin = wordBegin;
        if (place == CursorPlace::elementName || place == CursorPlace::elementText || place == CursorPlace::closingTag) {
            addLaterChildren();
        }
    }

    // False when the cursor is inside the end tag.
    bool readEndTag(std::size_t& at) {
        const std::size_t end = nameEnd(before, at + 2);
        // A '<' ends the tag too: in `</a <b>` the a is closed and the scan goes on at `<b>`.
        const std::size_t close = before.find_first_of("<>", end);
        if (close == npos) return false;
        const std::string_view name = before.substr(at + 2, end - at - 2);
        auto& open = context.open;
        const auto match = std::find_if(open.rbegin(), open.rend(), [&](const ScannedElement& e) { return e.name == name; });
        // Closes the innermost element of that name and everything opened inside it: with a, b, c
        // open, `</b>` leaves a. An end tag that matches no open element changes nothing. The
        // reverse iterator's base() lies one past its element, hence the std::next.
        if (match != open.rend()) open.erase(std::next(match).base(), open.end());
        at = before[close] == '>' ? close + 1 : close;
        return true;
    }

    // False when the cursor is inside the start tag; the context is then set.
    bool readStartTag(std::size_t& at) {
        const std::size_t end = nameEnd(before, at + 1);
        // The name runs up to the cursor, or nothing follows the '<' yet.
        if (end == before.size()) {
            settle(CursorPlace::elementName, at + 1);
            return false;
        }
        ScannedElement element;
        element.name = before.substr(at + 1, end - at - 1);
        TagReader reader{before, element};
        TagReader::Result result = reader.read(end);
        switch (result.stop) {
        case TagReader::Stop::tagEnded:
        // A start tag without its '>' still counts as open, so the elements after it become its
        // children.
        case TagReader::Stop::unclosed: enter(std::move(element)); break;
        case TagReader::Stop::selfClosed:
            // A self-closed element is noted as a child but does not go on the stack, as no end
            // tag will take it off.
            if (!context.open.empty()) context.open.back().children.push_back(element.name);
            break;
        case TagReader::Stop::attributeName:
        case TagReader::Stop::attributeValue:
            context.place = result.stop == TagReader::Stop::attributeName ? CursorPlace::attributeName
                                                                          : CursorPlace::attributeValue;
            context.wordBegin = result.at;
            context.attribute = result.attribute;
            // The tag has to be in the context before addLaterAttributes() runs, which appends to
            // it.
            context.tag = std::move(element);
            addLaterAttributes();
            return false;
        case TagReader::Stop::afterEquals:
        case TagReader::Stop::afterSlash:
            context.place = CursorPlace::none;
            context.wordBegin = before.size();
            return false;
        }
        at = result.at;
        return true;
    }

    void enter(ScannedElement element) {
        // Before the push, while back() is still the parent.
        if (!context.open.empty()) context.open.back().children.push_back(element.name);
        context.open.push_back(std::move(element));
    }

    // The attributes of the tag after the cursor, up to the tag's end.
    void addLaterAttributes() {
        std::size_t at = before.size();
        if (context.place == CursorPlace::attributeValue) {
            const std::size_t close = whole.find_first_of("\"'<>", at);
            // A '<' or '>' before any quote means the value was left open, so what follows is not
            // read as attributes of this tag.
            if (close == npos || whole[close] == '<' || whole[close] == '>') return;
            at = close + 1;
        } else {
            at = nameEnd(whole, at);  // the rest of the name being typed is not yet written
        }
        ScannedElement later;
        // Where the reader stops does not matter here, just what it collected.
        TagReader{whole, later}.read(at);
        for (const auto& attribute : later.attributes) context.tag.attributes.push_back(attribute);
    }

    // The children of the innermost open element after the cursor: the start tags
    // at its level, up to its end tag, or up to a start tag of its own name (it
    // was left unclosed).
    void addLaterChildren() {
        if (context.open.empty()) return;
        ScannedElement& parent = context.open.back();
        std::size_t at = whole.find('<', before.size());
        // How many elements opened after the cursor are still open; names are taken at depth 0.
        // With `<a><b/></a><c/></p>` after the cursor in p, a is added and depth becomes 1, b is
        // passed over, `</a>` brings depth back to 0, c is added, and `</p>` ends the search.
        int depth = 0;
        while (at != npos && at < whole.size()) {
            if (const auto markup = skippedMarkupAt(whole, at)) {
                if (!markup->closed) return;
                at = whole.find('<', markup->end);
                continue;
            }
            if (whole.substr(at, 2) == "</") {
                // End tags are matched by depth, not by name; one at depth 0 is taken as the
                // parent's own.
                if (depth-- == 0) return;
                at = whole.find('<', at + 2);
                continue;
            }
            const std::size_t end = nameEnd(whole, at + 1);
            const std::string_view name = whole.substr(at + 1, end - at - 1);
            if (depth == 0) {
                if (name == parent.name) return;
                if (!name.empty()) parent.children.push_back(name);
            }
            const std::size_t close = whole.find_first_of("<>", end);
            if (close == npos) return;
            if (whole[close] == '>' && whole[close - 1] != '/') ++depth;
            // A tag cut short by another '<' does not raise the depth; the scan resumes at that
            // '<'.
            at = whole[close] == '<' ? close : whole.find('<', close);
        }
    }

    std::string_view whole;
    std::string_view before;
    CompletionContext context;
};

}  // namespace

// The first of repeated attributes wins. Null means not written, which differs from an empty
// value; the pointer is into `attributes` and holds until that vector changes.
const std::string_view* ScannedElement::attribute(std::string_view attributeName) const {
    for (const auto& [written, value] : attributes) {
        if (written == attributeName) return &value;
    }
    return nullptr;
}

bool ScannedElement::hasChild(std::string_view childName) const {
    return std::find(children.begin(), children.end(), childName) != children.end();
}

CompletionContext completionContextAt(std::string_view text, std::size_t offset) { return Scanner(text, offset).run(); }

std::string_view documentElementName(std::string_view text) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::size_t at = text.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
    for (;;) {
        at = text.find('<', at);
        if (at == npos) return {};
        const auto markup = skippedMarkupAt(text, at);
        // A name still being typed counts: `<Pre` gives Pre. A '<' followed by '/' or a blank
        // gives an empty name.
        if (!markup) return text.substr(at + 1, nameEnd(text, at + 1) - at - 1);
        // The rest of the text lies inside this markup, so no element can follow.
        if (!markup->closed) return {};
        at = markup->end;
    }
}

}  // namespace Varnix::LanguageServer
