// What the loader decides while it walks a document, reported as it decides it.
// The exported load walks unobserved: every report is compiled out. The inspector
// walks the same code with a LoadObserver of its own (loadObserved, load_model.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <pugixml.hpp>
#include <string_view>

#include "varnix_shared/integer_scan.h"
#include "varnix_shared/stream_vocabulary.h"

namespace Varnix {

// Why the loader passes over a node or an attribute.
enum class Skip {
    NotRead,          // nothing of this name, or of this kind of node, is read here
    Repeated,         // an earlier one of the same name is read instead (`first`)
    NoText,           // a parameter without text: no item is written
    LaterCollection,  // a top-level PresetCollection after the one that is read
};

// The names the loader reads at a place (attributes of an element, or children),
// for telling an author what a name that is not read was probably meant to be.
struct NameList {
    const char* const* names = nullptr;
    std::size_t count = 0;
};

// The record field a value goes to; None for items.
enum class RecordField {
    None,
    Version, Categories, DefaultPreset, DefaultCategory,      // the collection's header
    Category, Name, Desc, Extension, Id, Rank,                 // a preset's record
};

// How the text of a value becomes what the host gets.
enum class ValueKind {
    RecordText,    // copied into a record field, cut at the field's size
    RecordNumber,  // rank, defaultPreset: read as far as it goes, clamped; never fails
    Name,          // a codec or container-format name, matched against its table
    Integer,       // stream numbers: no digit, or a value outside 32 bits, fails the load
    IntegerList,
    IntegerPair,
    Text,          // a text item, stored as written
};

// The two name tables: codecs (Stream parameters) and container formats.
enum class NameTable { Codec, MediaFormat };

// One integer of a number text: where it stands in the text and how it was read.
struct NumberPiece {
    std::size_t offset = 0;  // in ValueRead::text
    std::size_t length = 0;
    int base = 10;
    IntegerScan scan;        // scan.end counts from the piece's first byte
    const char* failure = nullptr;  // why this piece fails the load; null when it does not
};

struct ValueRead {
    const char* key = "";                  // field or item key: "name", "rank", "Bitrate", "MediaFormat"
    RecordField field = RecordField::None;
    ValueKind kind = ValueKind::Text;
    StreamKind stream = StreamKind::None;  // the kind of the Stream a parameter is in
    pugi::xml_node node;                   // the node whose text is read, or whose attribute
    pugi::xml_attribute attribute;         // set when the value is an attribute's
    std::string_view text;                 // what is read
    // false: read only to be checked, nothing is stored (a Stream that selects no
    // kind, read as `stream`; or anything after the value that failed the load)
    bool stored = true;

    std::string_view storedText;             // RecordText, Text: what the record or item holds
    const NumberPiece* pieces = nullptr;     // numbers, in reading order
    std::size_t pieceCount = 0;
    const int32_t* values = nullptr;         // numbers and names: the integers stored
    std::size_t valueCount = 0;
    NameTable table = NameTable::Codec;      // Name: the table it is matched against
    const char* matchedName = nullptr;       // Name: the table entry found in the text; null: none
    const char* failure = nullptr;           // why this value ends the load; null when it does not
};

class LoadObserver {
public:
    virtual ~LoadObserver() = default;

    // The parse, whatever its outcome; the document lives until loadEnded.
    virtual void documentParsed(const pugi::xml_document&, const pugi::xml_parse_result&) {}
    // The element the header is read from; null when the document has none.
    virtual void headerFound(const pugi::xml_node&) {}
    // The node whose children become presets (may be a processing instruction).
    virtual void presetListFound(const pugi::xml_node&) {}
    virtual void presetStarted(int32_t /*index*/, const pugi::xml_node&) {}
    virtual void presetFinished(int32_t /*index*/) {}
    // The nodes the container format is read from; either may be null.
    virtual void containerFound(const pugi::xml_node& /*container*/, const pugi::xml_node& /*format*/) {}
    // The kind to read the parameters of a Stream that selects none as, only to
    // check them (nothing is stored); None, the default: they are not read.
    virtual StreamKind kindToCheck(const pugi::xml_node& /*stream*/, std::string_view /*type*/) {
        return StreamKind::None;
    }
    // A node read as a Stream. `checkedAs`: the kind its parameters are read as; for
    // a Stream that selects none, what kindToCheck answered.
    virtual void streamFound(const pugi::xml_node&, const pugi::xml_attribute& /*type*/, StreamKind /*selected*/,
                             StreamKind /*checkedAs*/) {}
    virtual void valueRead(const ValueRead&) {}
    // `first`: for Repeated, the node read instead; `read`: the names read there.
    virtual void nodeSkipped(const pugi::xml_node&, Skip, const pugi::xml_node& /*first*/, NameList /*read*/) {}
    virtual void attributeSkipped(const pugi::xml_node& /*owner*/, const pugi::xml_attribute&, Skip,
                                  const pugi::xml_attribute& /*first*/, NameList /*read*/) {}
    // The answer of the load, and the reason when a value failed it.
    virtual void loadEnded(int32_t /*result*/, const char* /*failure*/) {}
};

}  // namespace Varnix
