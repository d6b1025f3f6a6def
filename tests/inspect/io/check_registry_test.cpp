// What the tools tell about their checks, held against the registry: --help's
// list, the SARIF rules, and the sections of the guide (VARNIX_CHECKS_GUIDE, set by
// the test's CMake).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "options.h"
#include "sarif_report.h"
#include "varnix_inspection/check_registry.h"

namespace {

using Varnix::Inspection::checkCatalog;
using Varnix::Inspection::CheckInfo;
using Varnix::Inspection::CheckOrigin;

// The names come in the catalog's own order, so comparing this vector with another list checks the
// order as well as the members.
std::vector<std::string> catalogNames() {
    std::vector<std::string> names;
    for (const CheckInfo& check : checkCatalog()) names.emplace_back(check.name);
    return names;
}

TEST(CheckRegistry, EachCheckHasOneNameAndTheCatalogHoldsAllButTheServersNotices) {
    std::set<std::string> names;
    // The loop has no bound of its own: it counts ids up from 0 and stops only after serverError
    // has been checked. This relies on the ids being contiguous and on serverError being the last
    // one; an id declared after it would go unvisited.
    for (std::size_t index = 0;; ++index) {
        const auto id = static_cast<Varnix::Inspection::CheckId>(index);
        const CheckInfo& check = Varnix::Inspection::checkInfo(id);
        EXPECT_EQ(check.id, id);
        // Lower-case words joined by single hyphens: "no-such-check" would pass, "a--b" or "a-"
        // would not.
        EXPECT_TRUE(std::regex_match(check.name, std::regex("[a-z][a-z0-9]*(-[a-z0-9]+)*"))) << check.name;
        EXPECT_TRUE(names.insert(check.name).second) << check.name << " is declared twice";
        const CheckInfo* found = Varnix::Inspection::findCheck(check.name);
        // A check of languageServer origin still has its info by id, but looking it up by name
        // must give null.
        EXPECT_EQ(found != nullptr, check.origin != CheckOrigin::languageServer) << check.name;
        if (id == Varnix::Inspection::CheckId::serverError) break;
    }
    EXPECT_EQ(Varnix::Inspection::findCheck("no-such-check"), nullptr);
}

TEST(CheckRegistry, HelpListsEveryCheckInItsOrderWithItsSeverityAndFixes) {
    const std::string help = Varnix::Inspect::helpText();
    std::vector<std::string> listed;
    // An entry is a whole line indented by two spaces. The match consumes the newline at both ends
    // and matches never overlap, so two entries with no line between them would yield only the
    // first.
    const std::regex line("\n  ([a-z][a-z0-9-]*) \\((error|warning|note)(, fix: ([a-z ]+))?\\)\n");
    for (auto match = std::sregex_iterator(help.begin(), help.end(), line); match != std::sregex_iterator(); ++match) {
        const CheckInfo* check = Varnix::Inspection::findCheck((*match)[1].str());
        ASSERT_NE(check, nullptr) << (*match)[1];
        EXPECT_EQ((*match)[2].str(), Varnix::Inspection::severityName(check->severity)) << check->name;
        // Group 3 is the whole optional ", fix: ..." part and group 4 only its words. An entry
        // without that part must belong to a check whose certainty is named "none".
        const std::string fixes = (*match)[3].matched ? (*match)[4].str() : "none";
        EXPECT_EQ(fixes, Varnix::Inspection::fixCertaintyName(check->fix)) << check->name;
        listed.push_back((*match)[1].str());
    }
    EXPECT_EQ(listed, catalogNames());
}

TEST(CheckRegistry, SarifHasARuleForEveryCheckInTheCatalogsOrder) {
    std::string log;
    // The log hands its text to the callback, which appends each piece; the string is parsed only
    // after finish(). No finding is ever added, so the rules must be there even for an empty run.
    Varnix::Inspect::SarifLog sarif([&log](std::string_view text) { log.append(text); });
    sarif.finish();
    const nlohmann::json parsed = nlohmann::json::parse(log);
    const nlohmann::json& rules = parsed["runs"][0]["tool"]["driver"]["rules"];
    std::vector<std::string> ids;
    for (std::size_t index = 0; index < rules.size(); ++index) {
        // More rules than checks makes at() throw, which fails the test; fewer rules show up in
        // the comparison of ids at the end.
        const CheckInfo& check = checkCatalog().at(index);
        ids.push_back(rules[index]["id"].get<std::string>());
        EXPECT_EQ(rules[index]["shortDescription"]["text"], check.summary) << check.name;
        EXPECT_EQ(rules[index]["defaultConfiguration"]["level"], Varnix::Inspection::severityName(check.severity))
            << check.name;
    }
    EXPECT_EQ(ids, catalogNames());
}

// Gives an empty string when the variable is unset or the file cannot be read, so each caller has
// to check for that before comparing. Binary mode keeps the line ends as stored, and the searches
// below expect a bare \n.
std::string guideText() {
    const char* guide = std::getenv("VARNIX_CHECKS_GUIDE");
    if (!guide) return {};
    std::ifstream file(guide, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(CheckRegistry, TheGuidesTableOfFixesIsTheRegistrys) {
    const std::string docs = guideText();
    const std::size_t start = docs.find("<!-- fix-certainty -->");
    ASSERT_NE(start, std::string::npos) << "docs/inspect.md has no table of fixes (VARNIX_CHECKS_GUIDE)";
    // The table runs from the marker to the next blank line: with the marker at 100 and the blank
    // line at 400, 300 characters are taken. Without a blank line the length exceeds what is left
    // and substr stops at the end of the text.
    const std::string table = docs.substr(start, docs.find("\n\n", start) - start);
    std::map<std::string, std::string> documented, declared;
    // The pattern stops at the bar after the second column and leaves the row's newline
    // unconsumed, so the row directly below can match too. A heading row without backticks is
    // passed over.
    const std::regex row("\n\\| `([a-z0-9-]+)` \\| ([a-z ]+) \\|");
    for (auto match = std::sregex_iterator(table.begin(), table.end(), row); match != std::sregex_iterator(); ++match) {
        documented[(*match)[1].str()] = (*match)[2].str();
    }
    for (const CheckInfo& check : checkCatalog()) {
        // Checks without a fix are left out here, so a row for one in the guide makes the maps
        // differ.
        if (check.fix != Varnix::Inspection::FixCertainty::none) {
            declared[check.name] = Varnix::Inspection::fixCertaintyName(check.fix);
        }
    }
    EXPECT_EQ(documented, declared);
}

TEST(CheckRegistry, TheGuideHasASectionForEveryCheck) {
    const std::string docs = guideText();
    ASSERT_FALSE(docs.empty()) << "VARNIX_CHECKS_GUIDE names docs/inspect.md, which must be readable";
    std::set<std::string> sections;
    const std::regex heading("\n### `([a-z0-9-]+)`");
    for (auto match = std::sregex_iterator(docs.begin(), docs.end(), heading); match != std::sregex_iterator(); ++match) {
        EXPECT_TRUE(sections.insert((*match)[1].str()).second) << (*match)[1] << " has two sections";
    }
    const std::vector<std::string> names = catalogNames();
    // Sets leave the order of the sections free, but a missing section and one for an unknown
    // check both fail.
    EXPECT_EQ(sections, std::set<std::string>(names.begin(), names.end()));
}

}  // namespace
