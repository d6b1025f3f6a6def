// source.fixAll: every fix of the document at once, made and checked by the
// inspection core's fix engine exactly as varnix-inspect --fix makes them (a fix
// that would add a finding or change another value the host gets is left out).
#pragma once

#include <nlohmann/json.hpp>

#include "checked_document.h"

namespace Varnix::LanguageServer {

inline constexpr const char* kFixAllKind = "source.fixAll";

// Whether the client asked for source.fixAll actions by name (context.only): the
// engine inspects the document several times, too much for every light bulb.
bool asksForFixAll(const nlohmann::json& context);

// The one fix-all action, an edit of the whole text; none when no fix applies.
nlohmann::json fixAllActions(const CheckedDocument& document, PositionEncoding encoding);

}  // namespace Varnix::LanguageServer
