#include "checks/document/encoding_checks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "varnix_shared/ascii_text.h"
#include "checks/document/single_byte_encodings.h"
#include "scanners/utf8_copy.h"
#include "varnix_text/encoding_declaration.h"
#include "varnix_text/hex_digits.h"
#include "varnix_text/terminal_text.h"
#include "varnix_text/utf8.h"

namespace Varnix::Inspection {
namespace {

// A finding names this many of the places a mis-declared encoding spoils, and
// counts the rest: the output grows with the causes, not the characters.
constexpr std::size_t kPlacesNamed = 64;

bool isHigh(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// The first byte outside ASCII at or after `at` (the text's size when there is
// none), eight bytes at a time through the ASCII runs that make most of a file.
std::size_t nextHigh(std::string_view text, std::size_t at) {
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + at, sizeof word);
        if (word & 0x8080808080808080ull) break;
    }
    while (at < text.size() && !isHigh(text[at])) ++at;
    return at;
}

std::string hexBytes(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        out += out.empty() ? "0x" : " 0x";
        out += Text::hexDigits(static_cast<unsigned char>(c), 2, Text::HexCase::upper);
    }
    return out;
}

// The value of the XML declaration's encoding attribute, between its quotes.
std::optional<TextRange> declaredEncoding(std::string_view text) {
    const std::optional<Text::EncodingDeclaration> declaration = Text::encodingDeclaration(text);
    if (!declaration) return std::nullopt;
    return TextRange{declaration->begin, declaration->end};
}

std::string_view textOf(std::string_view text, TextRange range) {
    return text.substr(range.begin, range.end - range.begin);
}

// One place of the text written in another encoding, and what it stands for.
struct Misread {
    TextRange range;  // in the text the parser read
    std::string meant;  // the characters meant, in UTF-8
    std::string_view bytes;  // as the file holds them
};

// `text` from `from` to `to` with every misread place written as meant.
std::string rewritten(std::string_view text, std::size_t from, std::size_t to, const std::vector<Misread>& places) {
    std::string out;
    std::size_t copied = from;
    for (const Misread& place : places) {
        out.append(text.substr(copied, place.range.begin - copied));
        out += place.meant;
        copied = place.range.end;
    }
    out.append(text.substr(copied, to - copied));
    return out;
}

// The places as related places of one finding, the first kPlacesNamed of them;
// " (and N more)" for the rest, or empty.
std::string relatePlaces(Finding& finding, const std::vector<Misread>& places, std::string_view text,
                         const char* readAs) {
    for (std::size_t index = 0; index < places.size() && index < kPlacesNamed; ++index) {
        const Misread& place = places[index];
        finding.related.push_back(
            {place.range, Text::quotedValue(place.meant) + readAs + Text::quotedValue(textOf(text, place.range))});
    }
    if (places.size() <= kPlacesNamed) return {};
    return " (and " + std::to_string(places.size() - kPlacesNamed) + " more)";
}

std::string characterReference(std::uint32_t code) {
    return "&#" + std::to_string(code) + ";";
}

// UTF-8 in a file read as ISO-8859-1. When every byte outside ASCII belongs to
// a UTF-8 character, the file is UTF-8 and its declaration the one mistake:
// one finding there, whose fix declares UTF-8 (the bytes stay as they are).
// Otherwise each UTF-8 character is written in ISO-8859-1, or as a character
// reference where the encoding has none ("–" as &#8211;), so the file is in one
// encoding after the fixes.
void checkUtf8InLatin1(std::string_view bytes, std::string_view text, FindingList& findings) {
    std::vector<Misread> characters;
    std::vector<std::uint32_t> codes;
    bool loneBytes = false;
    std::size_t shift = 0;  // bytes the UTF-8 text has gained before `at`
    for (std::size_t at = 0; at < bytes.size();) {
        if (!isHigh(bytes[at])) {
            ++at;
            continue;
        }
        const Text::Utf8Character character = Text::utf8CharacterAt(bytes, at);
        if (character.length < 2) {
            loneBytes = true;
            ++shift;
            ++at;
            continue;
        }
        const std::string_view meant = bytes.substr(at, character.length);
        characters.push_back({{at + shift, at + shift + 2 * character.length}, std::string(meant), meant});
        codes.push_back(character.code);
        shift += character.length;
        at += character.length;
    }
    if (characters.empty()) return;
    const std::optional<TextRange> declaration = declaredEncoding(text);
    if (!loneBytes && declaration) {
        const Misread& first = characters.front();
        const TextRange changed{declaration->begin, characters.back().range.end};
        Fix fix{changed, "UTF-8" + rewritten(text, declaration->end, changed.end, characters), "declare UTF-8",
                Certainty::certain};
        fix.writesUtf8 = true;
        Finding finding;
        finding.check = CheckId::utf8DeclaredLatin1;
        finding.severity = checkInfo(finding.check).severity;
        finding.range = *declaration;
        finding.fix = std::move(fix);
        const std::string more = relatePlaces(finding, characters, text, ", read as ");
        finding.message = "the file declares " + Text::quotedValue(textOf(text, *declaration)) +
                          ", but its bytes are UTF-8: " +
                          (characters.size() == 1 ? std::string("its one character")
                                                  : "each of its " + std::to_string(characters.size()) + " characters") +
                          " outside ASCII is read as two or more others" + more + ", so the host gets " +
                          Text::quotedValue(textOf(text, first.range)) + " for " + Text::quotedValue(first.meant) +
                          (characters.size() == 1 ? "" : " and the like") + " (declare UTF-8)";
        findings.add(std::move(finding));
        return;
    }
    for (std::size_t index = 0; index < characters.size(); ++index) {
        const Misread& character = characters[index];
        const bool inLatin1 = codes[index] <= 0xFF;
        const std::string replacement = inLatin1 ? character.meant : characterReference(codes[index]);
        const std::string how = inLatin1 ? " in ISO-8859-1" : ", which ISO-8859-1 has no byte for";
        findings.add(CheckId::utf8DeclaredLatin1, character.range,
                     "the bytes " + hexBytes(character.bytes) + " are the UTF-8 form of " +
                         Text::quotedValue(character.meant) +
                         ", but the file declares ISO-8859-1: each byte is read as a character of its own, and the "
                         "host gets " + Text::quotedValue(textOf(text, character.range)) + " (write " +
                         Text::quotedValue(replacement) + how + ")",
                     Fix{character.range, replacement, "write " + Text::quotedValue(replacement) + how,
                         Certainty::certain});
    }
}

// What a file read as UTF-8 declares: its encoding's name, or none.
struct Declared {
    std::optional<TextRange> range;
    std::string name;                              // empty when it declares none
    const SingleByteEncoding* encoding = nullptr;  // a single-byte encoding the library does not read
    bool utf8() const { return name.empty() || equalsIgnoringAsciiCase(name, "UTF-8") || equalsIgnoringAsciiCase(name, "UTF8"); }
};

Declared declaredIn(std::string_view text) {
    Declared declared;
    declared.range = declaredEncoding(text);
    if (declared.range) declared.name = std::string(textOf(text, *declared.range));
    if (!declared.utf8()) declared.encoding = singleByteEncodingNamed(declared.name);
    return declared;
}

// The bytes that are no UTF-8 in a file read as UTF-8 (`text` is its bytes), each
// run with the characters it stands for in `encoding`; `known` false when one
// byte is none. With `all`, every byte outside ASCII, UTF-8 or not: the file is
// in `encoding`, as it declares. From `from`: after the byte-order mark and the declaration.
std::vector<Misread> misreadRuns(std::string_view text, std::size_t from, const SingleByteEncoding& encoding, bool all,
                                 bool& known) {
    std::vector<Misread> runs;
    known = true;
    for (std::size_t at = nextHigh(text, from); at < text.size(); at = nextHigh(text, at)) {
        const std::size_t valid = Text::utf8CharacterAt(text, at).length;
        if (valid && !all) {
            at += valid;
            continue;
        }
        Misread run{{at, at}, {}, {}};
        std::size_t end = at;
        while (end < text.size() && isHigh(text[end]) && (all || Text::utf8CharacterAt(text, end).length == 0)) {
            const std::uint32_t code = encoding.character(static_cast<unsigned char>(text[end]));
            known = known && code != 0;
            if (code) appendUtf8(run.meant, code);
            ++end;
        }
        run.range.end = end;
        run.bytes = text.substr(at, end - at);
        runs.push_back(std::move(run));
        at = end;
    }
    return runs;
}

bool holdsUtf8Characters(std::string_view text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (isHigh(text[at]) && Text::utf8CharacterAt(text, at).length >= 2) return true;
    }
    return false;
}

// Characters ISO-8859-1 has no byte for in a text read as UTF-8 that declares
// it (an editor's buffer, or a file whose byte-order mark is UTF-8's): saved in
// the encoding it declares, the character cannot be written; saved as UTF-8,
// the host reads its bytes as other characters. The fix writes a character
// reference, which reads the same in either.
void checkBeyondLatin1(std::string_view text, TextRange declaration, FindingList& findings) {
    for (std::size_t at = declaration.end; at < text.size(); ++at) {
        if (!isHigh(text[at])) continue;
        const Text::Utf8Character character = Text::utf8CharacterAt(text, at);
        if (character.length == 0) continue;
        if (character.code > 0xFF) {
            const TextRange range{at, at + character.length};
            const std::string reference = characterReference(character.code);
            findings.add(CheckId::utf8DeclaredLatin1, range,
                         "the document declares " + Text::quotedValue(textOf(text, declaration)) + ", which has no " +
                             Text::quotedValue(textOf(text, range)) +
                             ": saved in that encoding the character cannot be written, and saved as UTF-8 the host "
                             "reads its bytes as other characters (write " + Text::quotedValue(reference) + ")",
                         Fix{range, reference, "write " + reference, Certainty::certain});
        }
        at += character.length - 1;
    }
}

// Bytes that are not UTF-8 in a file read as UTF-8: one finding for the file,
// whose fix writes its whole text in UTF-8 (and declares UTF-8 where it
// declared a single-byte encoding the library does not read). Certain where the
// encoding is clear: the one the file declares, or Windows-1252 for a file
// without a UTF-8 character; a suggestion for a file that mixes both.
void checkLatin1InUtf8(std::string_view text, FindingList& findings) {
    const Declared declared = declaredIn(text);
    if (equalsIgnoringAsciiCase(declared.name, "ISO-8859-1") || equalsIgnoringAsciiCase(declared.name, "latin1")) {
        checkBeyondLatin1(text, *declared.range, findings);
        return;
    }
    const SingleByteEncoding& encoding = declared.encoding ? *declared.encoding : windows1252();
    bool known = true;
    const std::size_t from = declared.range ? declared.range->end : text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    const std::vector<Misread> runs = misreadRuns(text, from, encoding, declared.encoding != nullptr, known);
    const auto invalid = [&text](const Misread& run) {
        return Text::utf8CharacterAt(text, run.range.begin).length == 0;
    };
    bool anyInvalid = false;
    for (const Misread& run : runs) anyInvalid = anyInvalid || invalid(run);
    if (!anyInvalid) return;
    const Misread& first = *std::find_if(runs.begin(), runs.end(), invalid);
    Finding finding;
    finding.check = CheckId::notUtf8;
    finding.severity = checkInfo(finding.check).severity;
    const std::string firstIs = known || !first.meant.empty()
                                    ? " (the first, " + hexBytes(first.bytes) + ", is " + Text::quotedValue(first.meant) +
                                          " in " + (declared.encoding ? declared.name : std::string("Windows-1252")) + ")"
                                    : "";
    const std::string more = relatePlaces(finding, runs, text, ", held as the bytes ");
    std::string reads;
    std::optional<Fix> fix;
    if (!declared.utf8()) {
        finding.range = *declared.range;
        reads = "the file declares " + Text::quotedValue(declared.name) +
                ", which the library does not read: it reads the file as UTF-8, and its bytes outside ASCII are no "
                "UTF-8" + firstIs + more;
        if (declared.encoding && known) {
            const TextRange changed{declared.range->begin, runs.back().range.end};
            fix = Fix{changed, "UTF-8" + rewritten(text, declared.range->end, changed.end, runs),
                      "write the file in UTF-8 and declare UTF-8", Certainty::certain};
        }
        reads += ", so the host's texts hold bytes that are no characters (write the file in UTF-8 and declare UTF-8)";
    } else {
        finding.range = first.range;
        std::vector<Misread> invalidRuns;
        for (const Misread& run : runs) {
            if (invalid(run)) invalidRuns.push_back(run);
        }
        reads = std::to_string(invalidRuns.size()) + (invalidRuns.size() == 1 ? " place holds" : " places hold") +
                " bytes that are not UTF-8" + firstIs + more + ": " +
                (declared.range ? "the file declares UTF-8" : "the file declares no encoding, so it is read as UTF-8") +
                ", and the host's texts hold the bytes as they are, which are no characters (save the file as UTF-8)";
        if (known) {
            const TextRange changed{invalidRuns.front().range.begin, invalidRuns.back().range.end};
            fix = Fix{changed, rewritten(text, changed.begin, changed.end, invalidRuns), "write the file in UTF-8",
                      holdsUtf8Characters(text) ? Certainty::suggestion : Certainty::certain};
        }
    }
    finding.message = std::move(reads);
    finding.fix = std::move(fix);
    findings.add(std::move(finding));
}

}  // namespace

void checkEncoding(std::string_view bytes, pugi::xml_encoding encoding, std::string_view text, FindingList& findings) {
    if (encoding == pugi::encoding_latin1) {
        checkUtf8InLatin1(bytes, text, findings);
    } else if (encoding == pugi::encoding_utf8) {
        checkLatin1InUtf8(text, findings);
    }
}

}  // namespace Varnix::Inspection
