/*
 * Applies the settings a client sends to the ServerOptions in place and returns a message for each
 * refusal. Each setting is looked up, checked and stored by itself, so a refused one does not hold
 * back the others.
 */
#include "client_settings.h"

#include <optional>

namespace Varnix::LanguageServer {
namespace {

constexpr const char* kSection = "varnix";

// A whole number from 0 to `maximum`, or nothing.
std::optional<unsigned long> countIn(const nlohmann::json& value, unsigned long maximum) {
    if (!value.is_number_integer() && !value.is_number_unsigned()) return std::nullopt;
    // An unsigned value too large for long long also comes out negative here and is refused.
    if (value.is_number_integer() && value.get<long long>() < 0) return std::nullopt;
    const auto count = value.get<unsigned long long>();
    if (count > maximum) return std::nullopt;
    return static_cast<unsigned long>(count);
}

std::string refused(const char* name, const nlohmann::json& value, const std::string& expected) {
    return std::string("the setting ") + name + " takes " + expected + ", not " + value.dump() + ": it keeps its value";
}

}  // namespace

std::vector<std::string> applyClientSettings(const nlohmann::json& settings, ServerOptions& options) {
    std::vector<std::string> problems;
    if (!settings.is_object()) return problems;  // null or absent: nothing to change
    const auto section = settings.find(kSection);
    // With {"varnix": {"debounceMs": 200}} the inner object is read and keys beside it are
    // ignored. If "varnix" is missing or not an object, the outer object is read instead.
    const nlohmann::json& ours = section != settings.end() && section->is_object() ? *section : settings;
    if (const auto debounce = ours.find("debounceMs"); debounce != ours.end()) {
        if (const auto milliseconds = countIn(*debounce, kMaxDebounceMilliseconds)) {
            options.debounce = std::chrono::milliseconds(*milliseconds);
        } else {
            problems.push_back(refused("debounceMs", *debounce, debounceRange()));
        }
    }
    if (const auto limit = ours.find("maxDocumentMiB"); limit != ours.end()) {
        const auto mebibytes = countIn(*limit, kMaxDocumentMebibytes);
        // countIn accepts zero, which would leave no room for any document with text, so it is
        // refused here.
        if (mebibytes && *mebibytes > 0) {
            // The shift turns mebibytes into bytes: 16 becomes 16777216.
            options.maxDocumentBytes = static_cast<std::size_t>(*mebibytes) << 20;
        } else {
            problems.push_back(refused("maxDocumentMiB", *limit, documentSizeRange()));
        }
    }
    if (const auto team = ours.find("configuration"); team != ours.end()) {
        if (team->is_null()) {
            // With no team configuration set, DocumentStore::configurationOf goes back to looking
            // for a file by the document's path.
            options.teamConfiguration.reset();
        } else {
            // The parser takes text, so the value is written out as JSON again. It fills a
            // separate object, and the options are touched only after it proves usable.
            Inspection::Configuration configuration = Inspection::parseConfiguration(team->dump(), "the setting configuration");
            if (!team->is_object() || !configuration.usable()) {
                for (const std::string& problem : configuration.problems) {
                    problems.push_back("the setting configuration is refused (" + problem + "): it keeps its value");
                }
                // A refused value for which the parser gave no reason still gets one message, so
                // the refusal does not pass silently.
                if (configuration.problems.empty()) problems.push_back(refused("configuration", *team, "an object like .varnix-inspect.json"));
            } else {
                options.teamConfiguration = std::move(configuration);
            }
        }
    }
    if (const auto hint = ours.find("idleHint"); hint != ours.end()) {
        if (hint->is_boolean()) {
            options.idleHint = hint->get<bool>();
        } else {
            problems.push_back(refused("idleHint", *hint, "true or false"));
        }
    }
    return problems;
}

}  // namespace Varnix::LanguageServer
