/*
 * Gathers category texts while a collection is read and judges them together once reading is over.
 * valueRead keeps the header's list and each non-empty category with its place, and reports a
 * dotted extension at once, since that needs no other value. finish then splits the list and looks
 * up every kept category in it, so it has to run after the last valueRead. The kept texts are
 * copies, and the names finish works with are views into them.
 */
#include "checks/preset/collection_checks.h"

#include <algorithm>

#include "varnix_shared/ascii_text.h"
#include "checks/name_suggestion.h"
#include "varnix_text/terminal_text.h"
#include "varnix_observed/load_model.h"

namespace Varnix::Inspection {
namespace {

constexpr char kSeparator = '|';

// Wider than the host's rule, which splits at '|' alone, so that a list written with commas can
// still be compared name by name.
bool isSeparator(char c) { return c == kSeparator || c == ',' || c == ';'; }

// Returns a view into `text`, not a copy; a text of nothing but spaces comes back empty.
std::string_view trimmedSpaces(std::string_view text) {
    while (!text.empty() && isCSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isCSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The names of a categories list, split at every separator an author uses.
std::vector<std::string_view> listedNames(std::string_view list) {
    std::vector<std::string_view> names;
    std::size_t begin = 0;
    // Runs one step past the last character so that the end of the list closes the last name as a
    // separator would: in "A|B" the names are taken at 1 and at 3. Empty names, as in "A||B", are
    // dropped.
    for (std::size_t at = 0; at <= list.size(); ++at) {
        if (at < list.size() && !isSeparator(list[at])) continue;
        const std::string_view name = trimmedSpaces(list.substr(begin, at - begin));
        if (!name.empty()) names.push_back(name);
        begin = at + 1;
    }
    return names;
}

std::string listed(const std::vector<std::string_view>& names) {
    std::string out;
    for (std::size_t index = 0; index < names.size(); ++index) {
        // Three names give "A", "B" and "C" with a comma and then "and"; two give "A" and "B".
        out += (index == 0 ? "" : index + 1 == names.size() ? " and " : ", ") + Text::quotedValue(names[index]);
    }
    return out;
}

}  // namespace

void CollectionChecks::valueRead(const ValueRead& value, TextRange range, bool exact, FindingList& findings) {
    switch (value.field) {
        case RecordField::Categories: categories = {std::string(value.storedText), range, exact, value.key}; return;
        case RecordField::Category:
        case RecordField::DefaultCategory:
            // An empty category names nothing to look up, so it is not kept.
            if (!value.storedText.empty()) categoryValues.push_back({std::string(value.storedText), range, exact, value.key});
            return;
        case RecordField::Extension:
            if (!value.text.empty() && value.text.front() == '.') {
                std::optional<Fix> fix;
                // `exact` ensures that the first byte of the range is the dot itself; without it,
                // one byte could be just a piece of a longer spelling of that character.
                if (exact) fix = Fix{{range.begin, range.begin + 1}, "", "remove the dot", Certainty::certain};
                findings.add(CheckId::extensionDot, range,
                             "extension " + Text::quotedValue(value.text) +
                                 " starts with a dot: the host writes a dot before the extension itself, so "
                                 "file names end in " + Text::quotedValue("." + std::string(value.text)) + " (write " +
                                 Text::quotedValue(value.text.substr(1)) + ")",
                             std::move(fix));
            }
            return;
        default: return;
    }
}

void CollectionChecks::finish(FindingList& findings) const {
    // With no list, or a blank one, there is nothing to compare with, so the kept categories go
    // unreported.
    if (trimmedSpaces(categories.text).empty()) return;
    const std::vector<std::string_view> names = listedNames(categories.text);
    const bool otherSeparator = categories.text.find_first_of(",;") != std::string::npos;
    if (otherSeparator) {
        std::string joined;
        // Joined from the trimmed names, so "Film, Web;TV" becomes "Film|Web|TV".
        for (const std::string_view name : names) joined += (joined.empty() ? "" : "|") + std::string(name);
        // Certain when a preset names one of the separated categories: then the text is a list.
        const bool used = std::any_of(categoryValues.begin(), categoryValues.end(), [&names](const Written& value) {
            return std::find(names.begin(), names.end(), trimmedSpaces(value.text)) != names.end();
        });
        std::optional<Fix> fix;
        if (categories.exact) {
            fix = replacementFix(categories.range, joined, used ? Certainty::certain : Certainty::suggestion);
        }
        findings.add(CheckId::categoriesSeparator, categories.range,
                     "categories " + Text::quotedValue(categories.text) +
                         " separates names with ',' or ';': the categories of a collection are separated by '|', so "
                         "the host's menu shows the text as one category (write " + Text::quotedValue(joined) + ")",
                     std::move(fix));
    }
    for (const Written& value : categoryValues) {
        const std::string_view text = trimmedSpaces(value.text);
        bool found = false;
        std::string_view caseVariant;
        // The whole list is searched before deciding, because an exact match further on must win
        // over a name that differs in letter case.
        for (const std::string_view name : names) {
            if (name == text) found = true;
            if (equalsIgnoringAsciiCase(name, text)) caseVariant = name;
        }
        if (found) continue;
        if (!caseVariant.empty()) {
            std::optional<Fix> fix;
            if (value.exact) fix = replacementFix(value.range, std::string(caseVariant), Certainty::certain);
            findings.add(CheckId::categoryCase, value.range,
                         std::string(value.key) + " " + Text::quotedValue(value.text) + " differs from the listed category " +
                             Text::quotedValue(caseVariant) +
                             " only in letter case: the host compares them byte for byte, and finds no such category",
                         std::move(fix));
            continue;
        }
        // Either the one near name or the full list of categories ends the message, not both.
        const std::optional<std::string> near = closestName(text, names);
        findings.add(CheckId::unlistedCategory, value.range,
                     std::string(value.key) + " " + Text::quotedValue(value.text) +
                         " is not one of the collection's categories, so the host's category menu has no place for "
                         "it" + (near ? didYouMean(near) : " (the categories are " + listed(names) + ")"));
    }
}

}  // namespace Varnix::Inspection
