// The SARIF run's automationDetails: which automation run made the log. Inside
// an Azure Pipelines build, the ids and names its code scanning expects, from the
// build's own environment; elsewhere the category of varnix-inspect alone.
#pragma once

#include <nlohmann/json.hpp>

namespace Varnix::Inspect {

nlohmann::json automationDetails();

}  // namespace Varnix::Inspect
