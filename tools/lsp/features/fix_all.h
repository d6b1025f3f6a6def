// source.fixAll: every fix of the document at once, made and checked by the
// inspection core's fix engine exactly as varnix-inspect --fix makes them (a fix
// that would add a finding or change another value the host gets is left out),
// under the same team settings: the fixes of a check that is off are not made.
#pragma once

#include <nlohmann/json.hpp>

#include "checked_document.h"
#include "varnix_inspection/configuration.h"

namespace Varnix::LanguageServer {

inline constexpr const char* kFixAllKind = "source.fixAll";

// Whether the client asked for source.fixAll actions by name (context.only): the
// engine inspects the document several times, too much for every light bulb.
bool asksForFixAll(const nlohmann::json& context);

struct FixAllSettings {
    const Inspection::Configuration* configuration = nullptr;  // the team's; null: none applies
    bool versioned = false;  // the client takes documentChanges: the edit names the version it was made for
};

// The one fix-all action, one edit per changed place; none when no fix applies.
nlohmann::json fixAllActions(const CheckedDocument& document, PositionEncoding encoding, const FixAllSettings& settings);

}  // namespace Varnix::LanguageServer
