// Every check with its severity, by one rule: error when the host loses a value
// or gets another one than the author wrote (or the load fails), warning when the
// host gets what was written but it is very likely not what was meant, note when
// it is harmless.
#include "varnix_inspection/check_registry.h"
#include "varnix_inspection/inspection.h"

#include <cstddef>
#include <iterator>

namespace Varnix::Inspection {
namespace {

// The one table behind the functions below. A row's position is its CheckId, which lets checkInfo
// index it without a search, so a new check needs its enumerator and its row at the same place in
// both orders. Each row gives the id, the name, the severity, what part of the document the check
// concerns, what kind of fix it can offer, who reports it, and a description. The rows whose
// origin is languageServer can be reached by id, but checkCatalog and findCheck leave them out.
constexpr CheckInfo kChecks[] = {
    {CheckId::unreadableFile, "unreadable-file", Severity::error, CheckScope::document, FixCertainty::none, CheckOrigin::commandLine,
     "The file cannot be read: missing, a folder, or no permission."},
    {CheckId::malformedXml, "malformed-xml", Severity::error, CheckScope::document, FixCertainty::none, CheckOrigin::core,
     "The document is not well-formed XML: the load fails."},
    {CheckId::loadFailed, "load-failed", Severity::error, CheckScope::document, FixCertainty::none, CheckOrigin::core,
     "The load fails for another reason, such as memory running out."},
    {CheckId::unreadableNumber, "unreadable-number", Severity::error, CheckScope::value, FixCertainty::none, CheckOrigin::core,
     "A stream number without digits or outside 32 bits: the whole file fails to load."},
    {CheckId::lostValue, "lost-value", Severity::error, CheckScope::preset, FixCertainty::none, CheckOrigin::core,
     "A processing instruction that the loader finds first, by name, in place of the element written after "
     "it: the element's value is lost."},
    {CheckId::pairWithoutColon, "pair-without-colon", Severity::error, CheckScope::value, FixCertainty::certainOrSuggestion, CheckOrigin::core,
     "A FrameRate or DAR without ':': both numbers come from the whole text (\"29.97\" is stored as "
     "29:29)."},
    {CheckId::partialNumber, "partial-number", Severity::error, CheckScope::value, FixCertainty::certainOrSuggestion, CheckOrigin::core,
     "A number read only partly (\"128k\" as 128, \"1.5\" as 1)."},
    {CheckId::hexNumber, "hex-number", Severity::error, CheckScope::value, FixCertainty::certain, CheckOrigin::core,
     "A hexadecimal number where only decimal is read (rank, stream parameters): \"0x10\" is read as 0."},
    {CheckId::numberOutOfRange, "number-out-of-range", Severity::error, CheckScope::value, FixCertainty::none, CheckOrigin::core,
     "A header or rank number outside 32 bits: it is clamped."},
    {CheckId::unknownName, "unknown-name", Severity::error, CheckScope::value, FixCertainty::certainOrSuggestion, CheckOrigin::core,
     "A codec or format name that matches no table entry: the host gets 0."},
    {CheckId::ignoredParameter, "ignored-parameter", Severity::error, CheckScope::preset, FixCertainty::certainOrSuggestion, CheckOrigin::core,
     "A parameter of the other stream kind, outside the vocabulary, or empty: no item is written."},
    {CheckId::streamType, "stream-type", Severity::error, CheckScope::preset, FixCertainty::certainOrSuggestion, CheckOrigin::core,
     "A Stream whose type selects no kind: no stream flag, none of its parameters is stored."},
    {CheckId::longText, "long-text", Severity::error, CheckScope::value, FixCertainty::none, CheckOrigin::core,
     "A text longer than its record field: the record keeps only its start."},
    {CheckId::cutUtf8, "cut-utf8", Severity::error, CheckScope::value, FixCertainty::none, CheckOrigin::core,
     "A cut text whose cut falls inside a multi-byte UTF-8 character."},
    {CheckId::emptyPreset, "empty-preset", Severity::error, CheckScope::preset, FixCertainty::certain, CheckOrigin::core,
     "Text, CDATA or a processing instruction in the collection: it becomes a preset with empty fields."},
    {CheckId::noCollection, "no-collection", Severity::error, CheckScope::header, FixCertainty::none, CheckOrigin::core,
     "No top-level PresetCollection element: the collection is empty."},
    {CheckId::instructionCollection, "instruction-collection", Severity::error, CheckScope::header, FixCertainty::none, CheckOrigin::core,
     "A top-level <?PresetCollection?> before the element: the presets are read from the instruction, "
     "which has none."},
    {CheckId::nameInsideWord, "name-inside-word", Severity::error, CheckScope::value, FixCertainty::certainOrSuggestion, CheckOrigin::core,
     "A codec or format name found inside a longer word: the host gets another entry (\"dvd\" is read as "
     "dv)."},
    {CheckId::misnamedElement, "misnamed-element", Severity::error, CheckScope::preset, FixCertainty::certainOrSuggestion, CheckOrigin::core,
     "An element the loader does not read whose name is near one it reads (<stream>, <Mediaformat>), or one "
     "it reads only in another place (<MediaFormat> outside <Container>): its value is lost."},
    {CheckId::misnamedAttribute, "misnamed-attribute", Severity::error, CheckScope::preset, FixCertainty::certainOrSuggestion, CheckOrigin::core,
     "An attribute the loader does not read whose name is near one it reads (Name=), the long name of a field "
     "(description=), or a value it reads from an element (codec= on a Stream): its value is lost."},
    {CheckId::splitValue, "split-value", Severity::error, CheckScope::value, FixCertainty::certain, CheckOrigin::core,
     "A comment or processing instruction inside a value: only the text before it is read."},
    {CheckId::unexpandedEntity, "unexpanded-entity", Severity::error, CheckScope::value, FixCertainty::certain, CheckOrigin::core,
     "An entity reference other than XML's five (&eacute;, or one a DTD declares): the loader expands "
     "none, the host gets the reference as written."},
    {CheckId::utf8DeclaredLatin1, "utf8-declared-latin1", Severity::error, CheckScope::document, FixCertainty::certain, CheckOrigin::core,
     "UTF-8 bytes in a file declared ISO-8859-1: each is read as two or more other characters."},
    {CheckId::notUtf8, "not-utf8", Severity::error, CheckScope::document, FixCertainty::certainOrSuggestion, CheckOrigin::core,
     "Bytes that are not UTF-8 (Latin-1, Windows-1252) in a file read as UTF-8 (one declaring UTF-8, none, or "
     "an encoding the library does not read, such as windows-1252): the host's texts hold invalid bytes."},
    {CheckId::substringName, "substring-name", Severity::warning, CheckScope::value, FixCertainty::none, CheckOrigin::core,
     "A codec or format name found as a part of a longer text (\"mov,mp4\" is read as mov)."},
    {CheckId::repeatedParameter, "repeated-parameter", Severity::warning, CheckScope::preset, FixCertainty::none, CheckOrigin::core,
     "A parameter or attribute repeated where only the first counts, or a parameter a later Stream of the "
     "same kind writes again (the host sees the later value)."},
    {CheckId::ignoredElement, "ignored-element", Severity::warning, CheckScope::preset, FixCertainty::none, CheckOrigin::core,
     "An element, text or instruction the loader does not read."},
    {CheckId::ignoredAttribute, "ignored-attribute", Severity::warning, CheckScope::preset, FixCertainty::none, CheckOrigin::core,
     "An attribute the loader does not read."},
    {CheckId::ignoredContainer, "ignored-container", Severity::warning, CheckScope::preset, FixCertainty::none, CheckOrigin::core,
     "A second Container or MediaFormat, or a Container without MediaFormat."},
    {CheckId::duplicateId, "duplicate-id", Severity::warning, CheckScope::acrossPresets, FixCertainty::none, CheckOrigin::core,
     "A preset id that an earlier preset has too."},
    {CheckId::defaultPreset, "default-preset", Severity::warning, CheckScope::acrossPresets, FixCertainty::none, CheckOrigin::core,
     "A defaultPreset that is no index of a preset."},
    {CheckId::duplicateName, "duplicate-name", Severity::warning, CheckScope::acrossPresets, FixCertainty::none, CheckOrigin::core,
     "A preset name that an earlier preset has too: the host's menu cannot tell them apart."},
    {CheckId::unlistedCategory, "unlisted-category", Severity::warning, CheckScope::preset, FixCertainty::none, CheckOrigin::core,
     "A category or defaultCategory that the collection's categories do not list."},
    {CheckId::categoryCase, "category-case", Severity::warning, CheckScope::preset, FixCertainty::certain, CheckOrigin::core,
     "A category or defaultCategory that differs from a listed category only in letter case."},
    {CheckId::categoriesSeparator, "categories-separator", Severity::warning, CheckScope::header, FixCertainty::certainOrSuggestion, CheckOrigin::core,
     "A categories list separated by ',' or ';' where the categories are separated by '|'."},
    {CheckId::extensionDot, "extension-dot", Severity::warning, CheckScope::value, FixCertainty::certain, CheckOrigin::core,
     "An extension written with a leading dot: the host adds its own, and file names get two."},
    {CheckId::bareAmpersand, "bare-ampersand", Severity::warning, CheckScope::value, FixCertainty::certain, CheckOrigin::core,
     "An '&' that starts no entity reference: the host gets it as written, but other XML tools reject the "
     "file."},
    {CheckId::lessThanInAttribute, "less-than-in-attribute", Severity::warning, CheckScope::value, FixCertainty::certain,
     CheckOrigin::core, "A '<' in an attribute value: the host gets it as written, but other XML tools reject the file."},
    {CheckId::hyphensInComment, "hyphens-in-comment", Severity::warning, CheckScope::preset, FixCertainty::certain,
     CheckOrigin::core, "Two hyphens '--' inside a comment: the host passes over the comment, but other XML tools reject "
     "the file."},
    {CheckId::unknownSuppression, "unknown-suppression", Severity::warning, CheckScope::document, FixCertainty::suggestion,
     CheckOrigin::core, "A suppression comment that names no check, or a name that is no check: it silences nothing."},
    {CheckId::looseStreamType, "loose-stream-type", Severity::note, CheckScope::preset, FixCertainty::none, CheckOrigin::core,
     "A Stream type that selects its kind only because the word occurs inside a longer text."},
    {CheckId::ignoredInstruction, "ignored-instruction", Severity::note, CheckScope::preset, FixCertainty::none, CheckOrigin::core,
     "A processing instruction the loader passes over, such as an editor's mark: harmless."},
    {CheckId::invisibleSpace, "invisible-space", Severity::note, CheckScope::value, FixCertainty::certain, CheckOrigin::core,
     "A no-break or other invisible space after a number: the host gets the number, but it cannot be seen."},
    {CheckId::presetElementName, "preset-element-name", Severity::note, CheckScope::preset, FixCertainty::none, CheckOrigin::core,
     "A child element of PresetCollection not named Preset: it is read as a preset anyway."},
    {CheckId::unusedSuppression, "unused-suppression", Severity::note, CheckScope::document, FixCertainty::none,
     CheckOrigin::core, "A check a suppression comment names that finds nothing on the next element: the comment can go."},
    {CheckId::outOfSync, "out-of-sync", Severity::error, CheckScope::document, FixCertainty::none, CheckOrigin::languageServer,
     "The server's copy of the document is no longer the editor's: it ran out of memory applying a change."},
    {CheckId::documentTooLarge, "document-too-large", Severity::warning, CheckScope::document, FixCertainty::none, CheckOrigin::languageServer,
     "A document larger than the server checks, or sent in a message larger than it reads."},
    {CheckId::serverError, "server-error", Severity::error, CheckScope::document, FixCertainty::none, CheckOrigin::languageServer,
     "The server could not check the document, such as when memory ran out."},
    {CheckId::brokenConfiguration, "broken-configuration", Severity::error, CheckScope::document, FixCertainty::none,
     CheckOrigin::languageServer, "A team settings file that would apply to the document is broken: none of it applies."},
};

// Compares each row's id with the row's position while compiling. Were the first two rows swapped,
// position 0 would hold malformedXml, whose value is 1, and the result would be false.
constexpr bool everyRowInItsPlace() {
    // The bound is the number of rows, not of enumerators, so rows left out at the end go
    // unnoticed here; the second assertion below covers that case.
    for (std::size_t index = 0; index < std::size(kChecks); ++index) {
        if (static_cast<std::size_t>(kChecks[index].id) != index) return false;
    }
    return true;
}
// Stops the build when a row is swapped, repeated, or left out before the end. Without it
// checkInfo would quietly return another check's name and severity, and findings would carry them.
static_assert(everyRowInItsPlace(), "each check's row stands at its id, in the order of CheckId");
// Compares the number of rows with the value of the last enumerator plus one, which catches rows
// left out at the end. It names brokenConfiguration as the last: when a check is added after that
// one, this line has to name the new check, or the build stops at the extra row.
static_assert(std::size(kChecks) == static_cast<std::size_t>(CheckId::brokenConfiguration) + 1, "every check has a row");

}  // namespace

// Gives the word for a severity, as a string literal the caller can keep and need not free.
// severityNamed reads the same words back by calling this function, so the two cannot drift apart.
const char* severityName(Severity severity) noexcept {
    // Every severity listed has its own case and there is no default, so a compiler can point out
    // an enumerator that was added and not handled.
    switch (severity) {
        case Severity::error: return "error";
        case Severity::warning: return "warning";
        case Severity::note: return "note";
    }
    // Only a value outside the cases above gets here; it is shown as the mildest severity, and the
    // function still returns a valid string.
    return "note";
}

// Turns a word back into a severity by comparing it with what severityName gives for each one.
// Only the exact lower-case word matches: "warning" gives Severity::warning, "Warning" and "warn"
// give no value.
std::optional<Severity> severityNamed(std::string_view name) noexcept {
    // A new severity has to be added to this list as well as to severityName; the compiler does
    // not notice when it is missing here.
    for (const Severity severity : {Severity::error, Severity::warning, Severity::note}) {
        if (name == severityName(severity)) return severity;
    }
    // No value instead of a default severity, so that a mistyped word is not taken for a real one.
    return std::nullopt;
}

// Words for what a check as a whole can offer, the column in the table above; certaintyName below
// words the certainty of a single fix. "certain" and "suggestion" are spelled the same in both, so
// a change to one should be made to the other.
const char* fixCertaintyName(FixCertainty certainty) noexcept {
    switch (certainty) {
        case FixCertainty::none: return "none";
        case FixCertainty::certain: return "certain";
        case FixCertainty::suggestion: return "suggestion";
        // The only one of these words with spaces in it: it is a phrase to show, and code that
        // splits on spaces would break it up.
        case FixCertainty::certainOrSuggestion: return "certain or suggestion";
    }
    // A value outside the enumerators is shown as offering no fix, the answer that promises least.
    return "none";
}

// Only Certainty::certain gives "certain"; any other value reads as "suggestion", so a doubtful
// value is never shown as more certain than it is.
const char* certaintyName(Certainty certainty) noexcept {
    return certainty == Certainty::certain ? "certain" : "suggestion";
}

// Takes the row straight from its position: malformedXml has the value 1 and gets the second row.
// The assertions above are what make this right. There is no range check, so the id must be one of
// the enumerators, not a number cast from elsewhere. Rows of every origin can be had this way, and
// the reference stays valid for the whole run.
const CheckInfo& checkInfo(CheckId id) noexcept { return kChecks[static_cast<std::size_t>(id)]; }

// Works for the languageServer checks too, so not every name it gives can be looked up again:
// checkName(CheckId::serverError) is "server-error", for which findCheck returns null.
const char* checkName(CheckId id) noexcept { return checkInfo(id).name; }

// Lists the checks without those of the language server, in table order. The rows are copies of
// those in kChecks, so a row here and the one checkInfo or findCheck gives for the same check have
// different addresses: compare ids or names, not pointers.
const std::vector<CheckInfo>& checkCatalog() {
    // The lambda is called on the spot, which lets the vector be filled in a loop and still be
    // const afterwards. As the initializer of a static it runs on the first call only, and a
    // second thread calling meanwhile waits until the list is complete.
    static const std::vector<CheckInfo> catalog = [] {
        std::vector<CheckInfo> listed;
        for (const CheckInfo& check : kChecks) {
            // Leaves out one origin instead of naming those to keep, so the commandLine check
            // unreadable-file is listed along with the core ones, and so would be a check of an
            // origin added later. findCheck applies the same test; the two must change together,
            // or a listed check could not be found by its name.
            if (check.origin != CheckOrigin::languageServer) listed.push_back(check);
        }
        return listed;
    }();
    return catalog;
}

// Finds a check by its exact name, letter case included. It walks the table itself and not the
// catalog, so it allocates nothing, and the pointer it returns is to a constant row that lives as
// long as the program.
const CheckInfo* findCheck(std::string_view name) noexcept {
    for (const CheckInfo& check : kChecks) {
        // The origin is tested along with the name, so "server-error" is answered like a name that
        // does not exist, while "malformed-xml" gives its row. The loop variable is a reference,
        // which makes this the address of the table's row and not of a copy that ends with the
        // loop.
        if (check.origin != CheckOrigin::languageServer && name == check.name) return &check;
    }
    // Covers unknown names, an empty name and the names of languageServer checks alike; a caller
    // that needs to tell these apart cannot do so from this result.
    return nullptr;
}

}  // namespace Varnix::Inspection
