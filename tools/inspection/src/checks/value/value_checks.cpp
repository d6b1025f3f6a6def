/*
 * Turns what the loader read from one value (its text, number pieces, matched name and stored
 * text) into findings that tell what the host gets. checkValue picks the check by the value's
 * kind. Numbers are not scanned again here: the checks compare each piece's scan result with the
 * text left behind it. Integers of a stream parameter go through checkStreamPiece, where a failed
 * piece can fail the load; record numbers have their own check, since there a bad number still
 * gives the host a value. Messages are joined from fragments that bring their own leading space or
 * are empty.
 */
#include "checks/value/value_checks.h"

#include "varnix_shared/ascii_text.h"
#include "checks/value/invisible_space.h"
#include "checks/name_suggestion.h"
#include "varnix_text/hex_digits.h"
#include "varnix_text/terminal_text.h"
#include "checks/value/value_suggestions.h"
#include "checks/value/well_known_names.h"

namespace Varnix::Inspection {
namespace {

// Piece offsets count bytes of the value's text, so they can be added to the file position only
// when the site is exact. Otherwise the finding marks the whole value.
TextRange pieceRange(const ValueSite& site, const NumberPiece& piece) {
    if (!site.exact) return site.range;
    return {site.range.begin + piece.offset, site.range.begin + piece.offset + piece.length};
}

// A fix overwrites bytes of the file, so it needs an exact site as well as a suggestion; without
// either, the finding goes out with no fix.
std::optional<Fix> fixFor(const ValueSite& site, TextRange range, const std::optional<MeantValue>& meant) {
    if (!site.exact || !meant) return std::nullopt;
    return replacementFix(range, meant->text, meant->certainty);
}

std::string_view pieceText(const ValueRead& value, const NumberPiece& piece) {
    return value.text.substr(piece.offset, piece.length);
}

// scan.end counts from the start of the piece, not of the value, so the piece has to be cut out
// first. For a piece "12k" with end 2 this gives "k".
std::string_view restOf(const ValueRead& value, const NumberPiece& piece) {
    return pieceText(value, piece).substr(piece.scan.end);
}

// True for empty text too, so a number that fills its whole piece counts as cleanly read.
bool isOnlyWhiteSpace(std::string_view text) {
    for (const char c : text) {
        if (!isCSpace(c)) return false;
    }
    return true;
}

// The digits stopped at "x" right after a single 0: a hexadecimal number.
bool looksHexadecimal(const ValueRead& value, const NumberPiece& piece) {
    // "0x1F" scans as 0 and leaves "x1F", which passes; "10x" leaves "x" as well, but its value 10
    // rules it out.
    const std::string_view rest = restOf(value, piece);
    return piece.scan.anyDigit && piece.scan.value == 0 && !rest.empty() && (rest[0] == 'x' || rest[0] == 'X');
}

// The wording follows the certainty: only a certain reading is put as an instruction, anything
// else as a guess.
std::string suggestionText(const std::optional<MeantValue>& suggestion) {
    if (!suggestion) return {};
    return suggestion->certainty == Certainty::certain ? " (write \"" + suggestion->text + "\")"
                                                        : " (perhaps \"" + suggestion->text + "\")";
}

// With no kind selected the value is not read for the host, so the failure is told as a condition
// that a later change of the Stream's type would bring about.
std::string failureConsequence(const ValueSite& site) {
    if (!site.streamSelected) {
        return "once the Stream's type selects a kind, reading stops here and the whole file fails to load";
    }
    return "reading stops here and the whole file fails to load";
}

// " (it starts with a no-break space, U+00A0, which the reader takes for no white space)", or empty.
std::string invisibleStart(std::string_view text) {
    // Looks through the whole text, not just its first character, so the space may also stand
    // after other characters.
    const InvisibleSpace space = firstInvisibleSpace(text);
    if (space.length == 0) return {};
    const std::string code = "U+" + Text::hexDigits(space.code, 4, Text::HexCase::upper);
    return std::string(" (it holds a ") + space.name + ", " + code + ", which the reader does not take for white space)";
}

// Digits followed only by spaces the reader does not skip: the host gets the number.
void noteInvisibleRest(const ValueRead& value, const NumberPiece& piece, const std::string& subject,
                       const ValueSite& site, FindingList& findings) {
    const TextRange range = pieceRange(site, piece);
    std::optional<Fix> fix;
    if (site.exact) {
        // Deletes from the end of the digits to the end of the piece, ordinary white space in
        // between included. For "128" followed by a two-byte no-break space, bytes 3 and 4 go and
        // "128" stays. It is certain because the number read does not change.
        fix = Fix{{range.begin + piece.scan.end, range.end}, "", "remove the invisible space", Certainty::certain};
    }
    findings.add(CheckId::invisibleSpace, range,
                 subject + " is read as " + std::to_string(piece.scan.value) + invisibleStart(restOf(value, piece)) +
                     ": the host gets the number, but the space cannot be seen",
                 std::move(fix));
}

// A number read by the library's partial scan: a hexadecimal one, or one with
// something after its digits.
void notePartialReading(const ValueRead& value, const NumberPiece& piece, const std::string& subject,
                        const ValueSite& site, bool suggest, FindingList& findings) {
    const TextRange range = pieceRange(site, piece);
    const std::string read = std::to_string(piece.scan.value);
    const std::string_view text = pieceText(value, piece);
    // A list item and a single integer are guessed at by different rules. With `suggest` false the
    // finding carries neither a hint nor a fix.
    const std::optional<MeantValue> suggestion = !suggest                               ? std::nullopt
                                                  : value.kind == ValueKind::IntegerList ? listSuggestion(text)
                                                                                         : integerSuggestion(text);
    // Tested first, because a hexadecimal number also has text after its digits and would
    // otherwise be told as a plain partial reading that stops at "x".
    if (looksHexadecimal(value, piece)) {
        findings.add(CheckId::hexNumber, range,
                     subject + " is hexadecimal, but only decimal is read: the host sees " + read +
                         suggestionText(suggestion),
                     fixFor(site, range, suggestion));
        return;
    }
    findings.add(CheckId::partialNumber, range,
                 subject + " is read as " + read + ": reading stops at " + Text::quotedValue(restOf(value, piece)) +
                     suggestionText(suggestion),
                 fixFor(site, range, suggestion));
}

// One integer of a stream parameter: no digit or 32-bit overflow fails the load.
// `subject()` names it, and is built only for a finding.
template <class Subject>
void checkStreamPiece(const ValueRead& value, const NumberPiece& piece, const Subject& subject,
                      const ValueSite& site, FindingList& findings) {
    // A failed piece ends the check here: what follows the digits matters only once a number was
    // read. Missing digits are tested before the range, so the range message is left for pieces
    // that do have digits.
    if (piece.failure) {
        const std::string problem = !piece.scan.anyDigit ? " does not start with a number" + invisibleStart(pieceText(value, piece)) + ": "
                                                         : std::string(" lies outside the 32-bit range: ");
        std::string message = subject() + problem + failureConsequence(site);
        // In a Stream that selects no kind, nothing is read for the host, so nothing fails.
        if (site.streamSelected) {
            findings.addLoadFailure(CheckId::unreadableNumber, pieceRange(site, piece), std::move(message));
        } else {
            findings.add(CheckId::unreadableNumber, pieceRange(site, piece), std::move(message));
        }
        return;
    }
    const std::string_view rest = restOf(value, piece);
    if (isOnlyWhiteSpace(rest)) return;
    // Must precede the partial reading: an invisible space is no white space to isOnlyWhiteSpace,
    // so it would be told as stray text that the user cannot see.
    if (isInvisibleSpaceRun(rest)) {
        noteInvisibleRest(value, piece, subject(), site, findings);
        return;
    }
    notePartialReading(value, piece, subject(), site, true, findings);
}

// Unlike a stream parameter, a record number never gives a load failure here: without digits the
// host sees 0, and out of range it sees the value the scan left. Empty text gives no finding.
void checkRecordNumber(const ValueRead& value, const ValueSite& site, FindingList& findings) {
    if (value.text.empty() || value.pieceCount != 1) return;
    const NumberPiece& piece = value.pieces[0];
    if (!piece.scan.anyDigit) {
        findings.add(CheckId::partialNumber, site.range,
                     subjectOf(value) + " does not start with a number" + invisibleStart(value.text) + ": the host sees 0");
    } else if (piece.scan.outOfRange) {
        findings.add(CheckId::numberOutOfRange, site.range,
                     subjectOf(value) + " lies outside the 32-bit range: the host sees " +
                         std::to_string(piece.scan.value));
    } else if (isInvisibleSpaceRun(restOf(value, piece))) {
        noteInvisibleRest(value, piece, subjectOf(value), site, findings);
    } else if (!isOnlyWhiteSpace(restOf(value, piece))) {
        // Suggestions are made only for numbers read in base 10; in another base the finding tells
        // just where reading stopped.
        notePartialReading(value, piece, subjectOf(value), site, piece.base == 10, findings);
    }
}

// Without a colon both pieces start at offset 0 and the first spans the text: "30" gives two
// pieces of length 2. With a colon, as in "30:1", the second half starts later.
bool isWholeTextPair(const ValueRead& value) {
    return value.pieceCount == 2 && value.pieces[0].offset == 0 && value.pieces[1].offset == 0 &&
           value.pieces[0].length == value.text.size();
}

void checkPair(const ValueRead& value, const ValueSite& site, FindingList& findings) {
    const auto subject = [&value] { return subjectOf(value); };
    if (isWholeTextPair(value)) {
        const NumberPiece& piece = value.pieces[0];
        // Both pieces are the same text, so a failure is told once, for the first, and under the
        // value's own name instead of a half's.
        if (piece.failure) {
            checkStreamPiece(value, piece, subject, site, findings);
            return;
        }
        const std::string read = std::to_string(piece.scan.value);
        const std::optional<MeantValue> suggestion = pairSuggestion(value.key, value.text);
        // Says what was read only when it differs from what is written: "30" goes straight to
        // "stores 30:30", while "30/1" first gets ", read as 30".
        const std::string how = isOnlyWhiteSpace(restOf(value, piece)) ? "" : ", read as " + read;
        findings.add(CheckId::pairWithoutColon, site.range,
                     subject() + " has no ':', so both numbers come from the whole text" + how + ": the host " +
                         (site.streamSelected ? "stores " : "would store ") + read + ":" + read +
                         suggestionText(suggestion),
                     fixFor(site, site.range, suggestion));
        return;
    }
    const char* halves[] = {"first half", "second half"};
    // The limit of 2 keeps the index inside `halves`, whatever pieceCount holds.
    for (std::size_t index = 0; index < value.pieceCount && index < 2; ++index) {
        const NumberPiece& piece = value.pieces[index];
        const auto half = [&, index] {
            // The closing comma sets the half off as an insertion, since checkStreamPiece appends
            // " does not start with a number" or the like directly.
            return subject() + ", " + halves[index] + " " + Text::quotedValue(pieceText(value, piece)) + ",";
        };
        checkStreamPiece(value, piece, half, site, findings);
    }
}

// A run of items with the same finding, such as 16,000 entries "1x", is one
// finding over the whole run: the output grows with the findings, not the items.
class ListFindings {
public:
    void add(Finding finding) {
        // Compares with the last stored finding only, so the order is kept and the cost per item
        // does not grow with the list. The message quotes the item: "1x" after "1x" is merged,
        // "2x" after "1x" starts a new entry.
        if (!run.empty() && run.back().check == finding.check && run.back().message == finding.message) {
            run.back().range.end = finding.range.end;
            // Counts the repeats beyond the first: three findings for "1x" leave one entry with 2,
            // told as "the same for the next 2 items".
            ++alike.back();
            return;
        }
        run.push_back(std::move(finding));
        alike.push_back(0);
    }
    // Moves the findings out, so it is meant as the last call, once every item has been added.
    void moveTo(FindingList& findings) {
        for (std::size_t index = 0; index < run.size(); ++index) {
            Finding& finding = run[index];
            if (alike[index] > 0) {
                finding.message += "; the same for the next " + std::to_string(alike[index]) +
                                   (alike[index] == 1 ? " item" : " items");
            }
            findings.add(std::move(finding));
        }
    }

private:
    // Parallel vectors: alike[i] belongs to run[i], so both must grow together.
    std::vector<Finding> run;
    std::vector<std::size_t> alike;
};

void checkList(const ValueRead& value, const ValueSite& site, FindingList& findings) {
    ListFindings list;
    std::vector<Finding> itemFindings;
    // Writes into itemFindings, so each item's findings can be taken from there and merged before
    // they reach the caller's list.
    FindingList item(itemFindings);
    for (std::size_t index = 0; index < value.pieceCount; ++index) {
        const NumberPiece& piece = value.pieces[index];
        const auto subject = [&] {
            // Items are named by their text, not their position; a position would make every
            // message different and nothing could be merged.
            return value.pieceCount == 1 ? subjectOf(value)
                                         : std::string(value.key) + " item " + Text::quotedValue(pieceText(value, piece));
        };
        checkStreamPiece(value, piece, subject, site, item);
        for (Finding& finding : itemFindings) list.add(std::move(finding));
        // Needed because moving the findings out leaves the emptied elements in the vector, and
        // the next round would add them again.
        itemFindings.clear();
    }
    list.moveTo(findings);
}

// Covers ASCII only and ignores the locale; a byte of a multi-byte UTF-8 character counts as a
// word boundary.
bool isLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Spellings of a tool's encoder that name the entry found inside them.
bool isKnownSpellingOf(std::string_view lowerText, std::string_view entry) {
    struct Spelling {
        const char* written;
        const char* entry;
    };
    static constexpr Spelling kSpellings[] = {
        {"libmp3lame", "mp3"}, {"mp3lame", "mp3"}, {"libvorbis", "vorbis"}, {"libtheora", "theora"},
        {"libfdkaac", "aac"},  {"libflac", "flac"},
    };
    for (const Spelling& spelling : kSpellings) {
        // The whole text has to equal the spelling, so "libmp3lame" passes for "mp3" but
        // "libmp3lame2" does not.
        if (lowerText == spelling.written && entry == spelling.entry) return true;
    }
    return false;
}

// The found name stands inside a longer word of the text ("dv" in "dvd").
bool foundInsideWord(std::string_view text, const char* matched) {
    const std::string lower = loweredAscii(trimmedAscii(text));
    const std::string_view name(matched);
    // Comes before the neighbour test, which would see the "b" in front of "mp3" in "libmp3lame"
    // and call it another word. checkName then tells such a text as a substring name.
    if (isKnownSpellingOf(lower, name)) return false;
    // Only the text was lowered, so the name has to be in lower case to be found. The first
    // occurrence alone decides.
    const std::size_t at = lower.find(name);
    if (at == std::string::npos) return false;
    const std::size_t end = at + name.size();
    // One letter or digit on either side is enough: in "dvd" the name "dv" ends at 2, where
    // another "d" follows. In "dv-pal" the hyphen ends the word.
    return (at > 0 && isLetterOrDigit(lower[at - 1])) || (end < lower.size() && isLetterOrDigit(lower[end]));
}

// " holds &webaudio;, which is not expanded" when the text is an entity reference left as written.
std::string entityNote(const ValueRead& value, const ValueSite& site) {
    // In a text that differs from the file, an "&" can come from an expanded "&amp;" and would be
    // no reference left as written.
    if (!site.exact) return {};
    const std::size_t at = value.text.find('&');
    // If no "&" was found, `at` is npos and this search finds nothing either, so one test
    // afterwards covers both.
    const std::size_t end = value.text.find(';', at);
    if (at == std::string_view::npos || end == std::string_view::npos) return {};
    return " (the text holds the entity reference " + Text::quotedValue(value.text.substr(at, end - at + 1)) +
           ", and the library expands no entities)";
}

// " (did you mean \"h264\"?)" for a suggestion, " (write \"h264\")" for a certain reading.
std::string meantText(const MeantValue& meant) {
    return meant.certainty == Certainty::certain ? " (write \"" + meant.text + "\")" : didYouMean(meant.text);
}

void checkName(const ValueRead& value, const ValueSite& site, FindingList& findings) {
    if (value.node.type() == pugi::node_pi) return;  // told as the value it hides (lost-value)
    const NameTable table = value.table;
    const bool codec = table == NameTable::Codec;
    const char* kind = codec ? "codec" : "format";
    const auto subject = [&value] {
        return value.text.empty() ? std::string(value.key) + " is empty and" : subjectOf(value);
    };
    // Looked up before the match is tested, because both an unmatched name and one matched inside
    // a longer word explain it with notInTable.
    const char* known = wellKnownName(table, comparableName(value.text));
    const std::string notInTable =
        known ? " (" + Text::quotedValue(trimmedAscii(value.text)) + " is " + known + " the library has no entry for)"
              : std::string();
    if (!value.matchedName) {
        const std::optional<MeantValue> suggestion = nameSuggestion(table, value.text);
        // From the most to the least specific: a suggested name, then a pointer to the list for a
        // format known elsewhere, and last the choices drawn from the table.
        const std::string choices =
            suggestion ? meantText(*suggestion)
            : known    ? std::string(" (write one of the library's ") + kind + " names, which docs/preset-format.md lists)"
                       : nameChoices(value.text, tableNames(table), codec ? "codec names" : "format names");
        findings.add(CheckId::unknownName, site.range,
                     subject() + " matches no " + kind + " name" + notInTable + entityNote(value, site) + ": the host " +
                         (site.streamSelected ? "gets" : "would get") + " 0 (none), and the library logs a warning" +
                         choices,
                     fixFor(site, site.range, suggestion));
        return;
    }
    // A name that differs only in letter case or outer blanks is what the user meant, so it gives
    // no finding.
    if (equalsIgnoringAsciiCase(trimmedAscii(value.text), value.matchedName)) return;
    const int32_t id = value.valueCount ? value.values[0] : 0;
    const std::string read =
        subject() + " is read as " + value.matchedName + " (" + kind + " " + std::to_string(id) + ")";
    if (foundInsideWord(value.text, value.matchedName)) {
        const std::optional<MeantValue> suggestion = nameSuggestion(table, value.text);
        // A suggestion equal to the matched name would advise the very reading this finding
        // objects to, so it is dropped along with its fix.
        const bool clear = suggestion && suggestion->text != value.matchedName;
        findings.add(CheckId::nameInsideWord, site.range,
                     read + ": \"" + value.matchedName + "\" is found inside a longer word" + notInTable +
                         ", so the host gets another " + kind + " than written" +
                         (clear ? meantText(*suggestion) : std::string()),
                     clear ? fixFor(site, site.range, suggestion) : std::nullopt);
        return;
    }
    findings.add(CheckId::substringName, site.range,
                 read + ": of the names inside the text, the library takes " + value.matchedName +
                     " (write only the name you mean)");
}

void checkRecordText(const ValueRead& value, const ValueSite& site, FindingList& findings) {
    const std::size_t kept = value.storedText.size();
    // Nothing was cut. This return also keeps text[kept] below within the text.
    if (kept >= value.text.size()) return;
    findings.add(CheckId::longText, site.range,
                 std::string(value.key) + " is " + std::to_string(value.text.size()) +
                     " bytes long: the record keeps only its first " + std::to_string(kept) + " bytes");
    // A byte of the form 10xxxxxx continues a character. If the first dropped byte is one, its
    // character began before the cut: "é" is C3 A9, and a cut between the two leaves C3 alone at
    // the end.
    if ((static_cast<unsigned char>(value.text[kept]) & 0xC0) == 0x80) {
        const TextRange cut = site.exact ? TextRange{site.range.begin + kept, site.range.begin + kept + 1} : site.range;
        findings.add(CheckId::cutUtf8, cut,
                     "the cut after byte " + std::to_string(kept) + " of " + value.key +
                         " falls inside a multi-byte UTF-8 character: the stored text ends with a broken character");
    }
}

}  // namespace

// Names a value in messages by its key and quoted text; the checks above use it too, so their
// wording stays alike.
std::string subjectOf(const ValueRead& value) {
    return std::string(value.key) + " " + Text::quotedValue(value.text);
}

void checkValue(const ValueRead& value, const ValueSite& site, FindingList& findings) {
    switch (value.kind) {
        case ValueKind::RecordText: checkRecordText(value, site, findings); return;
        case ValueKind::RecordNumber: checkRecordNumber(value, site, findings); return;
        case ValueKind::Name: checkName(value, site, findings); return;
        case ValueKind::Integer:
            // An integer without exactly one piece gives no finding, and pieces[0] is read only
            // when it exists.
            if (value.pieceCount == 1) {
                checkStreamPiece(value, value.pieces[0], [&value] { return subjectOf(value); }, site, findings);
            }
            return;
        case ValueKind::IntegerList: checkList(value, site, findings); return;
        case ValueKind::IntegerPair: checkPair(value, site, findings); return;
        case ValueKind::Text: return;
    }
}

}  // namespace Varnix::Inspection
