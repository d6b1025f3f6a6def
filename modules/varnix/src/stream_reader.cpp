#include "stream_reader.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "dictionary_writer.h"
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
            const std::vector<int32_t> values = parseIntegerList(text);
            writeItem(dictionary, parameter.key, ItemType::Binary, values.data(),
                      static_cast<uint32_t>(values.size() * sizeof(int32_t)));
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

template <std::size_t N>
void readParameters(const pugi::xml_node& stream, const StreamParameter (&vocabulary)[N],
                    Kestrin::IDictionary* dictionary) {
    for (const StreamParameter& parameter : vocabulary) {
        const pugi::xml_node element = stream.child(parameter.key);
        if (!element) continue;
        const char* text = element.child_value();
        if (*text == '\0') continue;
        readParameter(parameter, std::string_view(text, std::strlen(text)), dictionary);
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
