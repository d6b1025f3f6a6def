/*
 * Reports where a written value and what the library reads from it differ. The public functions
 * name the value in a subject text and pick the strict, lenient or name check that fits the
 * attribute; checkRecordText looks at the length instead. The number checks share scanNumber,
 * which tells whether digits were found, whether the value fits and what text was left over. Notes
 * are only appended, so one list can gather the results of many calls, and a value with nothing to
 * report leaves it unchanged.
 */
#include "value_checks.h"

#include "name_tables.h"
#include "number_text.h"
#include "quoted_text.h"

namespace Inspect {
namespace {

constexpr std::size_t kStoredTextBytes = 1023;

std::string subjectOf(const std::string& key, std::string_view text) {
    return key + " " + quoted(text);
}

// The digits stopped at "x" right after a single 0: a hexadecimal number.
bool looksHexadecimal(const NumberScan& scan) {
    // "0x1F" stops with value 0 and "x1F" left over, while "10x" has value 10 and is treated as an
    // ordinary partial number.
    return scan.anyDigit && scan.value == 0 && !scan.rest.empty() && (scan.rest[0] == 'x' || scan.rest[0] == 'X');
}

void notePartialReading(const std::string& subject, const NumberScan& scan, Notes& notes) {
    const std::string value = std::to_string(scan.value);
    if (looksHexadecimal(scan)) {
        notes.push_back({"hex-number", subject + " is hexadecimal, but only decimal is read: the host sees " + value});
    } else {
        notes.push_back({"partial-number",
                         subject + " is read as " + value + ": reading stops at " + quoted(scan.rest)});
    }
}

// One number of a stream parameter: no digit or 32-bit overflow fails the load.
void checkStrictNumber(const std::string& subject, std::string_view text, Notes& notes) {
    const NumberScan scan = scanNumber(text, NumberBase::Decimal);
    // The order matters: without digits there is no value to judge, and a value out of range is
    // reported as such whatever text follows it. White space after the number gets no note.
    if (!scan.anyDigit) {
        notes.push_back({"unreadable-number", subject +
                                                  " holds no digits: reading stops here and the whole file fails "
                                                  "to load (\"invalid stoi argument\")"});
    } else if (scan.outOfRange) {
        notes.push_back({"unreadable-number", subject +
                                                  " lies outside the 32-bit range: reading stops here and the "
                                                  "whole file fails to load (\"stoi argument out of range\")"});
    } else if (!isOnlyWhiteSpace(scan.rest)) {
        notePartialReading(subject, scan, notes);
    }
}

// A header or preset number: read as far as it goes and clamped.
void checkLenientNumber(const std::string& subject, std::string_view text, NumberBase base, Notes& notes) {
    // An empty text gets no note here, whereas checkStrictNumber reports it as holding no digits.
    if (text.empty()) return;
    const NumberScan scan = scanNumber(text, base);
    if (!scan.anyDigit) {
        notes.push_back({"partial-number", subject + " holds no digits: the host sees 0"});
    } else if (scan.outOfRange) {
        notes.push_back({"number-out-of-range",
                         subject + " lies outside the 32-bit range: the host sees " + std::to_string(scan.value)});
    } else if (!isOnlyWhiteSpace(scan.rest)) {
        notePartialReading(subject, scan, notes);
    }
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    // Returning here also guarantees that the search from the end finds a character, so the length
    // below is valid.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

template <class Id, std::size_t N>
void checkName(const char* key, const char* kind, const Varnix::NameEntry<Id> (&table)[N], std::string_view text,
               Notes& notes) {
    // The lookup and the comparison below both use the lowered text, so the letter case of the
    // written name does not matter to either.
    const std::string lowered = Varnix::loweredName(text);
    const Varnix::NameEntry<Id>* entry = Varnix::findNameEntry(table, lowered);
    // The wording for an empty text ends in "and" so that the message still reads as a sentence:
    // "Codec is empty and matches no codec name".
    const std::string subject = text.empty() ? std::string(key) + " is empty and" : subjectOf(key, text);
    if (!entry) {
        notes.push_back({"unknown-name", subject + " matches no " + kind +
                                             " name: the host sees 0 (none), and the library logs a warning"});
    } else if (trimmed(lowered) != entry->name) {
        // Reached when the entry's name is only a part of the text. A name with nothing but white
        // space around it gets no note.
        notes.push_back({"substring-name", subject + " is read as " + entry->name + " (" +
                                               std::to_string(static_cast<int32_t>(entry->id)) + "): \"" +
                                               entry->name + "\" is the first " + kind +
                                               " name of the table found inside the text"});
    }
}

}  // namespace

void checkStreamInteger(const std::string& key, std::string_view text, Notes& notes) {
    checkStrictNumber(subjectOf(key, text), text, notes);
}

void checkIntegerList(const std::string& key, std::string_view text, Notes& notes) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = text.find('|', start);
        // "1|2|" gives the pieces "1", "2" and an empty one, which is checked too. substr accepts
        // a start equal to the size, and npos as the length takes the rest.
        const std::string_view piece = text.substr(start, bar == std::string_view::npos ? bar : bar - start);
        // Equal sizes mean that there is no bar, so naming the item would only repeat the whole
        // text.
        const std::string subject = piece.size() == text.size() ? subjectOf(key, text)
                                                                : subjectOf(key, text) + ", item " + quoted(piece) + ",";
        checkStrictNumber(subject, piece, notes);
        if (bar == std::string_view::npos) return;
        start = bar + 1;
    }
}

void checkIntegerPair(const std::string& key, std::string_view text, Notes& notes) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        // The list may already hold notes from other calls, so only its growth shows that the
        // number itself was reported; the hint about the colon is then skipped.
        const std::size_t before = notes.size();
        checkStrictNumber(subjectOf(key, text), text, notes);
        if (notes.size() != before) return;
        // The check added nothing, so the text has digits and fits 32 bits. "30" is reported as
        // 30:30.
        const std::string value = std::to_string(scanNumber(text, NumberBase::Decimal).value);
        notes.push_back({"pair-without-colon", subjectOf(key, text) +
                                                   " has no ':', so both numbers come from the whole text: the "
                                                   "host sees " + value + ":" + value +
                                                   " (for " + value + " to 1, write \"" + value + ":1\")"});
        return;
    }
    // Only the first colon splits: "1:2:3" gives "1" and "2:3". Each half is checked on its own,
    // so one value can add two notes.
    checkStrictNumber(subjectOf(key, text) + ", first half " + quoted(text.substr(0, colon)) + ",",
                      text.substr(0, colon), notes);
    checkStrictNumber(subjectOf(key, text) + ", second half " + quoted(text.substr(colon + 1)) + ",",
                      text.substr(colon + 1), notes);
}

void checkRank(std::string_view text, Notes& notes) {
    checkLenientNumber(subjectOf("rank", text), text, NumberBase::Decimal, notes);
}

void checkDefaultPreset(std::string_view text, Notes& notes) {
    // Passes a different number base than checkRank, so the two cannot share one body without a
    // parameter for it.
    checkLenientNumber(subjectOf("defaultPreset", text), text, NumberBase::DecimalOrHex, notes);
}

void checkCodecName(std::string_view text, Notes& notes) {
    checkName("Codec", "codec", Varnix::kCodecNames, text, notes);
}

void checkFormatName(std::string_view text, Notes& notes) {
    checkName("MediaFormat", "format", Varnix::kMediaFormatNames, text, notes);
}

void checkRecordText(const std::string& attribute, std::string_view text, Notes& notes) {
    if (text.size() <= kStoredTextBytes) return;
    // The 1023 in both messages is written out, so it has to change together with
    // kStoredTextBytes.
    notes.push_back({"long-text", attribute + " is " + std::to_string(text.size()) +
                                      " bytes long: the record keeps only its first 1023 bytes"});
    // text[1023] is the first byte dropped, and the length test above ensures that it exists. If
    // it is a continuation byte (10xxxxxx), its character began before the cut: a two-byte
    // character starting at index 1022 loses its second byte.
    if ((static_cast<unsigned char>(text[kStoredTextBytes]) & 0xC0) == 0x80) {
        notes.push_back({"cut-utf8", "the cut after byte 1023 of " + attribute +
                                         " falls inside a multi-byte UTF-8 character: the stored text ends with "
                                         "a broken character"});
    }
}

}  // namespace Inspect
