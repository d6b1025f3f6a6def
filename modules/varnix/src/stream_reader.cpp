#include "stream_reader.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "dictionary_writer.h"
#include "integer_list.h"
#include "integer_text.h"
#include "names.h"
#include "stream_vocabulary.h"

namespace Varnix {
namespace {

using Kestrin::ItemType;

void writeInteger(Kestrin::IDictionary* dictionary, const char* key, int32_t value) {
    writeItem(dictionary, key, ItemType::Binary, &value, sizeof value);
}

// Converts first, so a text that cannot be read creates no item.
void readParameter(const StreamParameter& parameter, std::string_view text, Kestrin::IDictionary* dictionary) {
    switch (parameter.conversion) {
        case Conversion::CodecName:
            writeInteger(dictionary, parameter.key, parseCodec(text));
            return;
        case Conversion::Integer:
            writeInteger(dictionary, parameter.key, parseDecimalInt(text));
            return;
        case Conversion::IntegerList: {
            const IntegerList values = readIntegerList(text);
            writeItem(dictionary, parameter.key, ItemType::Binary, values.data(), values.byteLength());
            return;
        }
        case Conversion::Text:
            writeItem(dictionary, parameter.key, ItemType::String, text.data(), static_cast<uint32_t>(text.size()));
            return;
        case Conversion::IntegerPair: {
            const IntegerPair pair = parseIntegerPair(text);
            const int32_t bytes[2] = {pair.first, pair.second};
            writeItem(dictionary, parameter.key, ItemType::Rational, bytes, sizeof bytes);
            return;
        }
    }
}

// For each parameter, the first child of `stream` with its name, as child(key) would
// find it, gathered in one walk over the children instead of one walk per parameter.
template <std::size_t N>
std::array<pugi::xml_node, N> firstChildrenNamed(const pugi::xml_node& stream,
                                                 const StreamParameter (&vocabulary)[N]) {
    std::array<pugi::xml_node, N> found{};
    for (pugi::xml_node child = stream.first_child(); child; child = child.next_sibling()) {
        const char* name = child.name();
        for (std::size_t i = 0; i < N; ++i) {
            if (name[0] != vocabulary[i].key[0] || std::strcmp(name, vocabulary[i].key) != 0) continue;
            if (!found[i]) found[i] = child;
            break;  // the keys of a vocabulary differ
        }
    }
    return found;
}

template <std::size_t N>
void readParameters(const pugi::xml_node& stream, const StreamParameter (&vocabulary)[N],
                    Kestrin::IDictionary* dictionary) {
    const std::array<pugi::xml_node, N> elements = firstChildrenNamed(stream, vocabulary);
    for (std::size_t i = 0; i < N; ++i) {
        if (!elements[i]) continue;
        const char* text = elements[i].child_value();
        if (*text == '\0') continue;
        readParameter(vocabulary[i], std::string_view(text, std::strlen(text)), dictionary);
    }
}

}  // namespace

void readStreams(const pugi::xml_node& presetNode, PresetData& record, Kestrin::IDictionary* audioParams,
                 Kestrin::IDictionary* videoParams) {
    for (pugi::xml_node stream = presetNode.child("Stream"); stream; stream = stream.next_sibling("Stream")) {
        const std::string_view type = stream.attribute("type").value();
        if (type.find("audio") != std::string_view::npos) {
            record.streamFlags |= STREAM_AUDIO;
            readParameters(stream, kAudioParameters, audioParams);
        } else if (type.find("video") != std::string_view::npos) {
            record.streamFlags |= STREAM_VIDEO;
            readParameters(stream, kVideoParameters, videoParams);
        }
    }
}

}  // namespace Varnix
