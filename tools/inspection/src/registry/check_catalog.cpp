// Every check with its severity, by one rule: error when the host loses a value
// or gets another one than the author wrote (or the load fails), warning when the
// host gets what was written but it is very likely not what was meant, note when
// it is harmless.
#include "varnix_inspection/inspection.h"

namespace Varnix::Inspection {

// The words returned here are also the ones severityNamed accepts, because that function compares
// against this one: a word changed here changes what can be read back. The pointer is to a string
// literal, so it stays valid for the whole run and must not be freed.
const char* severityName(Severity severity) noexcept {
    // There is no default case, which lets a compiler warn when a severity is added without a word
    // of its own.
    switch (severity) {
        case Severity::error: return "error";
        case Severity::warning: return "warning";
        case Severity::note: return "note";
    }
    // Reached only by a value that is none of the cases above, such as one cast from a number; it
    // gets the mildest word instead of running off the end of the function.
    return "note";
}

// The inverse of severityName, found by trying each severity's word in turn. The comparison is
// exact and minds letter case: "error" gives Severity::error, while "Error", "errors" and an empty
// name give no value.
std::optional<Severity> severityNamed(std::string_view name) noexcept {
    // This list is kept by hand: a severity added to the enum but not here would have a word that
    // cannot be read back.
    for (const Severity severity : {Severity::error, Severity::warning, Severity::note}) {
        if (name == severityName(severity)) return severity;
    }
    // An unknown word gives no value, not the note that severityName falls back on, so the caller
    // can tell a mistyped word from a real "note".
    return std::nullopt;
}

// Hands out a reference to one vector that lives until the program ends, so callers may keep
// pointers to its rows. Nothing changes it after it is built.
const std::vector<CheckInfo>& checkCatalog() {
    // Built on the first call, once even when several threads make that call together. Rows stand
    // as errors, then warnings, then notes, and a new row belongs in its group. The severity
    // follows what reaches the host: "128k" read as 128 is an error because the value changes, a
    // leading dot in an extension is a warning because the text arrives as written, and an
    // editor's mark is a note because nothing is lost.
    static const std::vector<CheckInfo> catalog = {
        {"unreadable-file", Severity::error, "The file cannot be read: missing, a folder, or no permission."},
        {"malformed-xml", Severity::error, "The document is not well-formed XML: the load fails."},
        {"load-failed", Severity::error, "The load fails for another reason, such as memory running out."},
        {"unreadable-number", Severity::error,
         "A stream number without digits or outside 32 bits: the whole file fails to load."},
        {"lost-value", Severity::error,
         "A processing instruction that the loader finds first, by name, in place of the element written after "
         "it: the element's value is lost."},
        {"pair-without-colon", Severity::error,
         "A FrameRate or DAR without ':': both numbers come from the whole text (\"29.97\" is stored as 29:29)."},
        {"partial-number", Severity::error, "A number read only partly (\"128k\" as 128, \"1.5\" as 1)."},
        {"hex-number", Severity::error,
         "A hexadecimal number where only decimal is read (rank, stream parameters): \"0x10\" is read as 0."},
        {"number-out-of-range", Severity::error, "A header or rank number outside 32 bits: it is clamped."},
        {"unknown-name", Severity::error, "A codec or format name that matches no table entry: the host gets 0."},
        {"ignored-parameter", Severity::error,
         "A parameter of the other stream kind, outside the vocabulary, or empty: no item is written."},
        {"stream-type", Severity::error,
         "A Stream whose type selects no kind: no stream flag, none of its parameters is stored."},
        {"long-text", Severity::error, "A text longer than its record field: the record keeps only its start."},
        {"cut-utf8", Severity::error, "A cut text whose cut falls inside a multi-byte UTF-8 character."},
        {"empty-preset", Severity::error,
         "Text, CDATA or a processing instruction in the collection: it becomes a preset with empty fields."},
        {"no-collection", Severity::error, "No top-level PresetCollection element: the collection is empty."},
        {"instruction-collection", Severity::error,
         "A top-level <?PresetCollection?> before the element: the presets are read from the instruction, which "
         "has none."},
        {"name-inside-word", Severity::error,
         "A codec or format name found inside a longer word: the host gets another entry (\"dvd\" is read as dv)."},
        {"misnamed-element", Severity::error,
         "An element the loader does not read whose name is near one it reads (<stream>, <Mediaformat>): its "
         "value is lost."},
        {"misnamed-attribute", Severity::error,
         "An attribute the loader does not read whose name is near one it reads (Name=): its value is lost."},
        {"split-value", Severity::error,
         "A comment or processing instruction inside a value: only the text before it is read."},
        {"unexpanded-entity", Severity::error,
         "An entity reference other than XML's five (&eacute;, or one a DTD declares): the loader expands none, "
         "the host gets the reference as written."},
        {"utf8-declared-latin1", Severity::error,
         "UTF-8 bytes in a file declared ISO-8859-1: each is read as two or more other characters."},
        {"not-utf8", Severity::error,
         "Bytes that are not UTF-8 (Latin-1, Windows-1252) in a file read as UTF-8: the host's texts hold "
         "invalid bytes."},
        {"substring-name", Severity::warning,
         "A codec or format name found as a part of a longer text (\"mov,mp4\" is read as mov)."},
        {"repeated-parameter", Severity::warning,
         "A parameter or attribute repeated where only the first counts, or a parameter a later Stream of the "
         "same kind writes again (the host sees the later value)."},
        {"ignored-element", Severity::warning, "An element, text or instruction the loader does not read."},
        {"ignored-attribute", Severity::warning, "An attribute the loader does not read."},
        {"ignored-container", Severity::warning,
         "A second Container or MediaFormat, or a Container without MediaFormat."},
        {"duplicate-id", Severity::warning, "A preset id that an earlier preset has too."},
        {"default-preset", Severity::warning, "A defaultPreset that is no index of a preset."},
        {"duplicate-name", Severity::warning,
         "A preset name that an earlier preset has too: the host's menu cannot tell them apart."},
        {"unlisted-category", Severity::warning,
         "A category or defaultCategory that the collection's categories do not list."},
        {"category-case", Severity::warning,
         "A category or defaultCategory that differs from a listed category only in letter case."},
        {"categories-separator", Severity::warning,
         "A categories list separated by ',' or ';' where the categories are separated by '|'."},
        {"extension-dot", Severity::warning,
         "An extension written with a leading dot: the host adds its own, and file names get two."},
        {"bare-ampersand", Severity::warning,
         "An '&' that starts no entity reference: the host gets it as written, but other XML tools reject the "
         "file."},
        {"loose-stream-type", Severity::note,
         "A Stream type that selects its kind only because the word occurs inside a longer text."},
        {"ignored-instruction", Severity::note,
         "A processing instruction the loader passes over, such as an editor's mark: harmless."},
        {"invisible-space", Severity::note,
         "A no-break or other invisible space after a number: the host gets the number, but it cannot be seen."},
        {"preset-element-name", Severity::note,
         "A child element of PresetCollection not named Preset: it is read as a preset anyway."},
    };
    return catalog;
}

// Looks a check up by its exact name, letter case included, by walking the catalog from the top;
// were a name listed twice, the first row would win. The result points into the catalog, so the
// caller does not own it.
const CheckInfo* findCheck(std::string_view name) noexcept {
    for (const CheckInfo& check : checkCatalog()) {
        // The loop variable is a reference, so this is the address of the row itself; with a copy
        // the pointer would dangle as soon as the function returned.
        if (name == check.name) return &check;
    }
    // The answer for a name that is no check, an empty one included; callers must test for it
    // before reading the row.
    return nullptr;
}

}  // namespace Varnix::Inspection
