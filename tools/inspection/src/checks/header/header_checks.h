// The checks of the collection's element and of what stands around the
// presets: a document whose element is no PresetCollection, and a
// <?PresetCollection?> instruction the presets are read from.
#pragma once

#include <pugixml.hpp>
#include <string_view>

#include "checks/check_context.h"

namespace Varnix::Inspection {

// `header`: the PresetCollection element the loader found, none when it found none.
void checkCollectionElement(const pugi::xml_node& header, const pugi::xml_node& documentElement,
                            const PartContext& context);
// `list`: the node the loader reads the presets from.
void checkPresetList(const pugi::xml_node& list, const PartContext& context);

// Declarations that link the schema to the document, the usual way editors find
// it: no attributes the loader ignores.
bool isSchemaLink(std::string_view attributeName);

}  // namespace Varnix::Inspection
