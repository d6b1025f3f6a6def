/*
 * Environment variables are turned into a JSON object in one of two forms, chosen by
 * BUILD_BUILDID: unset or empty gives a fixed id alone, otherwise an id joined from the build's
 * variables plus properties. The other variables are not checked, so an unset one leaves an empty
 * segment or value.
 */
#include "automation_details.h"

#include <cstdlib>
#include <string>

namespace Varnix::Inspect {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    // getenv gives null for an unset variable, from which no std::string may be built.
    return value ? value : "";
}

// "https://dev.azure.com/org/" -> "org".
std::string organisationOf(std::string collection) {
    while (!collection.empty() && collection.back() == '/') collection.pop_back();
    const std::size_t slash = collection.rfind('/');
    return slash == std::string::npos ? collection : collection.substr(slash + 1);
}

}  // namespace

nlohmann::json automationDetails() {
    const std::string build = environment("BUILD_BUILDID");
    if (build.empty()) return {{"id", "varnix-inspect/"}};
    const std::string prefix = "azuredevops/pipeline/build/";
    const std::string definition = environment("SYSTEM_DEFINITIONID"), phase = environment("SYSTEM_PHASEID");
    // The branch brings its own slashes: refs/heads/main takes up three segments of the id.
    const std::string id = prefix + organisationOf(environment("SYSTEM_COLLECTIONURI")) + "/" +
                           environment("SYSTEM_TEAMPROJECT") + "/" + definition + "/" + phase + "/" +
                           environment("BUILD_SOURCEBRANCH") + "/" + build;
    return {{"id", id},
            {"properties",
             {{prefix + "buildDefinitionId", definition},
              {prefix + "buildDefinitionName", environment("BUILD_DEFINITIONNAME")},
              {prefix + "phaseId", phase},
              {prefix + "phaseName", environment("SYSTEM_PHASENAME")}}}};
}

}  // namespace Varnix::Inspect
