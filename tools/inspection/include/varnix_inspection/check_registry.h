// Every check the tools report, declared once: its id, its name, its severity,
// what it reads (its scope), how certain its fix is, and the sentence --help
// shows. A finding names its check by the id, so a check that is not declared
// here cannot be reported.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace Varnix::Inspection {

enum class Severity { error, warning, note };
const char* severityName(Severity severity) noexcept;
// "error", "warning", "note"; none for another word.
std::optional<Severity> severityNamed(std::string_view name) noexcept;

// In the order --help lists them; the language server's own notices last.
enum class CheckId : std::uint8_t {
    unreadableFile, malformedXml, loadFailed, unreadableNumber, lostValue, pairWithoutColon, partialNumber, hexNumber,
    numberOutOfRange, unknownName, ignoredParameter, streamType, longText, cutUtf8, emptyPreset, noCollection,
    instructionCollection, nameInsideWord, misnamedElement, misnamedAttribute, splitValue, unexpandedEntity,
    utf8DeclaredLatin1, notUtf8, substringName, repeatedParameter, ignoredElement, ignoredAttribute, ignoredContainer,
    duplicateId, defaultPreset, duplicateName, unlistedCategory, categoryCase, categoriesSeparator, extensionDot,
    bareAmpersand, lessThanInAttribute, hyphensInComment, unknownSuppression, looseStreamType, ignoredInstruction,
    invisibleSpace, presetElementName, unusedSuppression,
    // The language server's notices about a document it does not check.
    outOfSync, documentTooLarge, serverError, brokenConfiguration,
};

// What one finding of a check reads, and so what a check of part of the
// document may keep of an earlier one.
enum class CheckScope : std::uint8_t {
    value,          // one value: how it is written and how the loader read it
    preset,         // one element of the collection with its part of the text (a preset to the next one, its
                    // comments included; the header's element and the text around the presets) and the header's values
    header,         // the collection's element and the document around the presets
    document,       // the document's bytes as a whole
    acrossPresets,  // the outline and the header, once every preset is known
};

// Whether --fix applies a check's fixes: certain ones are what the author meant
// beyond doubt; a suggestion is offered for a person to pick. A check whose
// fixes are certain for some values and guesses for others is
// certainOrSuggestion (the guide's table says when); each fix says which it is.
enum class FixCertainty : std::uint8_t { none, certain, suggestion, certainOrSuggestion };
// "none", "certain", "suggestion", "certain or suggestion"
const char* fixCertaintyName(FixCertainty certainty) noexcept;

// Who reports a check: the core, or a front end about a document it could not inspect.
enum class CheckOrigin : std::uint8_t { core, commandLine, languageServer };

struct CheckInfo {
    CheckId id;
    const char* name;
    Severity severity;
    CheckScope scope;
    FixCertainty fix;
    CheckOrigin origin;
    const char* summary;  // one sentence: what it finds
};

const CheckInfo& checkInfo(CheckId id) noexcept;
const char* checkName(CheckId id) noexcept;

// The checks of a document, in the order --help lists them: every check but the
// language server's notices.
const std::vector<CheckInfo>& checkCatalog();
// A check of the catalog by its name; null for another name.
const CheckInfo* findCheck(std::string_view name) noexcept;

}  // namespace Varnix::Inspection
