// What the loader has to build from a document that pugixml parsed, worked out
// by a walk of its own over the parsed tree: the header, and for every preset
// node its record and the items of its three dictionaries, in the order they are
// added. A number that cannot be read ends the walk with its error message, as
// it ends the load. Codec and container-format identifiers are checked for their
// size only; the name tables have tests of their own.
#pragma once

#include <cstdint>
#include <cstring>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "varnix/kestrin/dictionary.h"
#include "reference_integers.h"

namespace Reference {

struct ExpectedItem {
    std::string key;
    Kestrin::ItemType type;
    std::vector<unsigned char> bytes;
    bool onlySize = false;  // an identifier from a name table: 4 bytes, value not checked
};

struct ExpectedPreset {
    std::string category, name, desc, extension, id;
    int32_t rank = 0;
    uint32_t streamFlags = 0;
    std::vector<ExpectedItem> container, audio, video;
};

struct ExpectedCollection {
    std::string version, categories, defaultCategory;
    int32_t defaultPreset = 0;
    std::vector<ExpectedPreset> presets;
    std::string error;  // the message that ends the load, or empty
};

enum class Conversion { Name, Integer, List, Text, Pair };

struct Parameter {
    const char* key;
    Conversion conversion;
};

constexpr Parameter kAudio[] = {{"Codec", Conversion::Name},   {"SampleRate", Conversion::List},
                                {"ChannelLayout", Conversion::Integer}, {"Bitrate", Conversion::Integer},
                                {"AdditionalCodecParam", Conversion::Text}, {"QScale", Conversion::Integer}};
constexpr Parameter kVideo[] = {{"Codec", Conversion::Name},       {"AdditionalCodecParam", Conversion::Text},
                                {"Width", Conversion::List},       {"Height", Conversion::List},
                                {"Bitrate", Conversion::Integer},  {"FrameFmt", Conversion::List},
                                {"FrameRate", Conversion::Pair},   {"DAR", Conversion::Pair},
                                {"QScale", Conversion::Integer}};

// A record's text field: the first 1023 bytes of the attribute's value.
inline std::string fieldText(const pugi::xml_node& node, const char* attribute) {
    return std::string(node.attribute(attribute).value()).substr(0, 1023);
}

inline std::vector<unsigned char> integerBytes(const std::vector<int32_t>& values) {
    std::vector<unsigned char> bytes(values.size() * sizeof(int32_t));
    if (!values.empty()) std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

inline ExpectedItem identifierItem(const char* key) {
    return {key, Kestrin::ItemType::Binary, std::vector<unsigned char>(4), true};
}

// Appends the parameter's item; false, with the error set, when its number cannot be read.
inline bool readParameter(const Parameter& parameter, std::string_view text, std::vector<ExpectedItem>& items,
                          std::string& error) {
    Reading reading;
    Kestrin::ItemType type = Kestrin::ItemType::Binary;
    switch (parameter.conversion) {
        case Conversion::Name:
            items.push_back(identifierItem(parameter.key));
            return true;
        case Conversion::Text:
            items.push_back({parameter.key, Kestrin::ItemType::String, {text.begin(), text.end()}});
            return true;
        case Conversion::Integer:
            reading = integer(text);
            break;
        case Conversion::List:
            reading = list(text);
            break;
        case Conversion::Pair:
            reading = pair(text);
            type = Kestrin::ItemType::Rational;
            break;
    }
    if (!reading.error.empty()) {
        error = reading.error;
        return false;
    }
    items.push_back({parameter.key, type, integerBytes(reading.values)});
    return true;
}

template <std::size_t N>
bool readStream(const pugi::xml_node& stream, const Parameter (&vocabulary)[N], std::vector<ExpectedItem>& items,
                std::string& error) {
    for (const Parameter& parameter : vocabulary) {
        const char* text = stream.child(parameter.key).child_value();
        if (*text == '\0') continue;
        if (!readParameter(parameter, text, items, error)) return false;
    }
    return true;
}

inline bool readPreset(const pugi::xml_node& node, ExpectedPreset& preset, std::string& error) {
    preset.category = fieldText(node, "category");
    preset.name = fieldText(node, "name");
    preset.desc = fieldText(node, "desc");
    preset.extension = fieldText(node, "extension");
    preset.id = fieldText(node, "id");
    preset.rank = rank(node.attribute("rank").value());
    if (node.child("Container").child("MediaFormat")) preset.container.push_back(identifierItem("MediaFormat"));
    for (pugi::xml_node stream = node.child("Stream"); stream; stream = stream.next_sibling("Stream")) {
        const std::string_view type = stream.attribute("type").value();
        if (type.find("audio") != std::string_view::npos) {
            preset.streamFlags |= 1;
            if (!readStream(stream, kAudio, preset.audio, error)) return false;
        } else if (type.find("video") != std::string_view::npos) {
            preset.streamFlags |= 2;
            if (!readStream(stream, kVideo, preset.video, error)) return false;
        }
    }
    return true;
}

inline ExpectedCollection expectedCollection(const pugi::xml_document& document) {
    ExpectedCollection expected;
    pugi::xml_node header;
    for (pugi::xml_node top = document.first_child(); top; top = top.next_sibling()) {
        if (top.type() == pugi::node_element && std::strcmp(top.name(), "PresetCollection") == 0) {
            header = top;
            break;
        }
    }
    expected.version = fieldText(header, "version");
    expected.categories = fieldText(header, "categories");
    expected.defaultPreset = defaultPreset(header.attribute("defaultPreset").value());
    expected.defaultCategory = fieldText(header, "defaultCategory");

    for (pugi::xml_node node = document.child("PresetCollection").first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_comment) continue;
        expected.presets.emplace_back();
        if (!readPreset(node, expected.presets.back(), expected.error)) break;
    }
    return expected;
}

}  // namespace Reference
