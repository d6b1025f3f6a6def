// The element and attribute names the loader looks for, written once for the
// walk and for the observed walk's reports of what it passes over.
#pragma once

namespace Varnix {

inline constexpr const char* kCollectionElement = "PresetCollection";
inline constexpr const char* kCollectionPath = "/PresetCollection";  // the header element, as an XPath
inline constexpr const char* kContainerElement = "Container";
inline constexpr const char* kMediaFormatElement = "MediaFormat";  // also the key of the container item
inline constexpr const char* kStreamElement = "Stream";
inline constexpr const char* kStreamTypeAttribute = "type";

}  // namespace Varnix
