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

// The header attributes, in the order of their fields.
enum HeaderAttribute { VERSION, CATEGORIES, DEFAULT_PRESET, DEFAULT_CATEGORY, HEADER_ATTRIBUTE_COUNT };
inline constexpr const char* kHeaderAttributeNames[HEADER_ATTRIBUTE_COUNT] = {"version", "categories", "defaultPreset",
                                                                              "defaultCategory"};

// The attributes a preset node is read for, in the order of their fields.
enum PresetAttribute { CATEGORY, NAME, DESC, EXTENSION, ID, RANK, PRESET_ATTRIBUTE_COUNT };
inline constexpr const char* kPresetAttributeNames[PRESET_ATTRIBUTE_COUNT] = {"category", "name", "desc",
                                                                              "extension", "id", "rank"};

// The children a preset and its Container are read for, and the attributes of a Stream.
inline constexpr const char* kPresetChildren[] = {kContainerElement, kStreamElement};
inline constexpr const char* kContainerChildren[] = {kMediaFormatElement};
inline constexpr const char* kStreamAttributes[] = {kStreamTypeAttribute};

}  // namespace Varnix
