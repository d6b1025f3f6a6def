/*
 * Walks the whole check catalog, not just the checks a configuration names, so the JSON also shows
 * the settings left at their defaults; the caller reports an unusable configuration itself and
 * does not come here with one.
 */
#include "print_config.h"

#include <nlohmann/json.hpp>

#include "varnix_output/json_text.h"

namespace Varnix::Inspect {

std::string configurationReport(const Varnix::Inspection::Configuration& configuration,
                                std::optional<Varnix::Inspection::Severity> failAt) {
    using Varnix::Inspection::Severity;
    nlohmann::json checks = nlohmann::json::object();
    for (const Varnix::Inspection::CheckInfo& check : Varnix::Inspection::checkCatalog()) {
        const std::optional<Severity> setting = Varnix::Inspection::configuredSeverity(configuration, check);
        // No severity means the check is turned off.
        checks[check.name] = setting ? Varnix::Inspection::severityName(*setting) : "off";
    }
    // The same order as in an inspection run: command line first, then failOn, then error.
    const Severity failing = failAt.value_or(configuration.failOn.value_or(Severity::error));
    const nlohmann::json document = {{"files", configuration.files},
                                     {"failOn", Varnix::Inspection::severityName(failing)},
                                     {"checks", std::move(checks)}};
    return Varnix::Output::jsonText(document, 2) + "\n";
}

}  // namespace Varnix::Inspect
