// The stream reader's reports in an observed walk: what each parameter's text
// turns into, and the parameters of a Stream that selects none, read as the kind
// the observer checks it as. Built into the observed load only.
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "integer_text.h"
#include "varnix_shared/document_names.h"
#include "name_parsing.h"
#include "observed_walk.h"
#include "stream_reader.h"

namespace Varnix {
namespace {

ValueKind valueKindOf(Conversion conversion) noexcept {
    switch (conversion) {
        case Conversion::CodecName: return ValueKind::Name;
        case Conversion::Integer: return ValueKind::Integer;
        case Conversion::IntegerList: return ValueKind::IntegerList;
        case Conversion::IntegerPair: return ValueKind::IntegerPair;
        case Conversion::Text: break;
    }
    return ValueKind::Text;
}

// What the conversion of `text` reads, piece by piece, without storing or
// throwing. A pair without ':' has its one piece twice.
class ValueDescription {
public:
    // The pieces and integers are kept in the walk's buffers until the next value.
    ValueDescription(Conversion conversion, std::string_view text, ValueRead& value, ObservedWalk& walk)
        : pieces(walk.pieces), values(walk.values) {
        pieces.clear();
        values.clear();
        switch (conversion) {
            case Conversion::CodecName: {
                const NameEntry<CodecId>* entry = codecEntryFor(text);
                value.table = NameTable::Codec;
                value.matchedName = entry ? entry->name : nullptr;
                values.push_back(entry ? entry->id : CODEC_NONE);
                break;
            }
            case Conversion::Integer: addPiece(text, 0); break;
            case Conversion::IntegerList:
                forEachListPiece(text, [this](std::string_view piece, std::size_t offset) { addPiece(piece, offset); });
                break;
            case Conversion::IntegerPair: {
                const PairHalves halves = pairHalves(text);
                addPiece(halves.first, 0);
                addPiece(halves.second, halves.secondOffset);
                break;
            }
            case Conversion::Text: value.storedText = text; break;
        }
        for (const NumberPiece& piece : pieces) {
            if (!value.failure) value.failure = piece.failure;
        }
        value.pieces = pieces.data();
        value.pieceCount = pieces.size();
        value.values = values.data();
        value.valueCount = values.size();
    }

private:
    void addPiece(std::string_view piece, std::size_t offset) {
        NumberPiece read;
        read.offset = offset;
        read.length = piece.size();
        read.scan = scanInteger(piece, 10);
        read.failure = decimalFailure(read.scan);
        pieces.push_back(read);
        values.push_back(static_cast<int32_t>(read.scan.value));
    }

    std::vector<NumberPiece>& pieces;
    std::vector<int32_t>& values;
};

}  // namespace

void ObservedWalk::parameterRead(const StreamParameter& parameter, const pugi::xml_node& element,
                                 std::string_view text, Kestrin::IDictionary* dictionary, StreamKind kind,
                                 bool selected) {
    ValueRead value;
    value.key = parameter.key;
    value.kind = valueKindOf(parameter.conversion);
    value.stream = kind;
    value.node = element;
    value.text = text;
    value.stored = selected && storing();
    const ValueDescription description(parameter.conversion, text, value, *this);
    if (value.stored) {
        try {
            readParameter(parameter, text.data(), dictionary);  // the element's text, which ends at its zero byte
        } catch (const std::invalid_argument& error) {
            fail(error.what());
            value.stored = false;
        } catch (const std::out_of_range& error) {
            fail(error.what());
            value.stored = false;
        }
    }
    observer.valueRead(value);
}


void ObservedWalk::streamFound(const pugi::xml_node& stream, std::string_view type, StreamKind kind,
                               Kestrin::IDictionary* audioParams, Kestrin::IDictionary* videoParams) {
    reportSkippedAttributes(*this, stream, kStreamAttributes, std::size(kStreamAttributes));
    const StreamKind checkedAs = kind == StreamKind::None ? observer.kindToCheck(stream, type) : kind;
    observer.streamFound(stream, stream.attribute(kStreamTypeAttribute), kind, checkedAs);
    if (kind != StreamKind::None) return;
    if (checkedAs == StreamKind::Audio) {
        readParameters<kAudioParameters>(stream, audioParams, *this, StreamKind::Audio, false);
    } else if (checkedAs == StreamKind::Video) {
        readParameters<kVideoParameters>(stream, videoParams, *this, StreamKind::Video, false);
    }
}

}  // namespace Varnix
