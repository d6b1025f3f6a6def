// The inspector's core: what a host gets from a preset collection document and
// what in the document the library ignores or reads differently from how it is
// written. It works on bytes already in memory (no file access); the findings
// come from the library's own observed load of those bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "varnix/kestrin/dictionary.h"
#include "varnix/kestrin/logger.h"
#include "varnix_inspection/check_registry.h"
#include "varnix_inspection/line_index.h"

namespace Varnix::Inspection {

// Byte offsets into Inspection::text, end exclusive.
struct TextRange {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// How sure a fix is of what the author meant. A certain fix is applied without
// a second look (`--fix`, the editor's fix-all, its preferred quick fix); a
// suggestion is a guess that a person picks or reviews.
enum class Certainty { certain, suggestion };
const char* certaintyName(Certainty certainty) noexcept;  // "certain", "suggestion"

// A replacement of a range of the text.
struct Fix {
    TextRange range;
    std::string replacement;
    std::string title;  // e.g. "write 30000:1001"
    Certainty certainty = Certainty::suggestion;
    // The fixed file is written in UTF-8, not in its own encoding (the fix
    // declares UTF-8 and writes what it covers in it; the rest is ASCII).
    bool writesUtf8 = false;
    // The values the fix is about besides those in `range`: a Stream's type is
    // about the Stream's parameters, which it makes the host get. Empty: none.
    TextRange about = {};
    bool certain() const noexcept { return certainty == Certainty::certain; }
};

// Another place a finding's message names ("the first, at line 4, column 7").
struct RelatedPlace {
    TextRange range;
    std::string message;  // what is there, e.g. "the first Bitrate, which is read"
};

struct Finding {
    CheckId check = CheckId::loadFailed;
    Severity severity = Severity::warning;
    std::string message;
    TextRange range;
    std::optional<Fix> fix;
    std::vector<RelatedPlace> related;
    bool failsLoad = false;  // what it finds makes the load fail (or would, were it the first)
};

// Where the host keeps a value: the header's or a preset's record, or one of a
// preset's dictionaries.
enum class HostPlace : std::uint8_t { record, container, audio, video };

// What the host gets for the value written at `range` (hover).
// (The small fields last: a document holds hundreds of thousands of these.)
struct ValueSpan {
    TextRange range;
    std::string hostValue;  // "Codec 65540 (ac3)", "FrameRate 29:29", "rank 16"; empty without valueTexts
    std::uint64_t digest = 0;  // of what the host gets: equal values, equal digests
    const char* key = "";      // the field or dictionary key: "name", "Bitrate"
    int presetIndex = -1;      // -1: the collection's header
    HostPlace place = HostPlace::record;
    bool written = false;      // stored for the host (a later value of the same key and place replaces it)
};

struct PresetOutline {
    std::string name;  // the stored name
    int index = 0;
    TextRange range;      // the preset's node
    TextRange nameRange;  // its name attribute's value; the node's start when it has none
    std::string id;       // its id attribute's text; empty when it has none
    TextRange idRange;    // that text's place; the node's start when it has none
};

// What the host reads back, through the host services, after the load.
struct Parameter {
    std::string key;
    Kestrin::ItemType type = Kestrin::ItemType::Binary;
    std::string bytes;
};
struct PresetView {
    std::string name, category, id, extension, description;
    int32_t rank = 0;
    uint32_t streamFlags = 0;
    std::vector<Parameter> container, audio, video;
};
struct HeaderView {
    std::string version, categories, defaultCategory;
    int32_t defaultPreset = 0;
};
struct LogRecord {
    Kestrin::LogSeverity severity = Kestrin::LOG_ERROR;
    std::string text;
};
// "error", "warning"; "critical" for a more important severity, "info" for a less.
const char* logSeverityName(Kestrin::LogSeverity severity) noexcept;

struct ParseFailure {
    std::string description;
    std::size_t offset = 0;  // in Inspection::text
};

// The encoding the parser read the bytes in; Inspection::text is UTF-8 whatever it is.
enum class TextEncoding { utf8, utf16le, utf16be, utf32le, utf32be, latin1 };

struct Inspection {
    std::string text;     // the UTF-8 text the parser read, which positions refer to
    TextEncoding encoding = TextEncoding::utf8;
    bool parsed = false;  // well-formed XML
    ParseFailure parseFailure;
    int32_t result = 0;   // what the load answered (Varnix::Result)
    bool loaded() const noexcept { return result == 0; }

    HeaderView header;                // when loaded
    std::vector<PresetView> hostPresets;  // when loaded, by index
    std::vector<LogRecord> log;       // every record the library wrote

    std::vector<Finding> findings;    // in document order
    std::vector<PresetOutline> presets;  // every node that became a preset, by index; none after load-failed
    std::vector<ValueSpan> values;    // in document order

    LineColumn position(std::size_t offset) const { return lines.position(text, offset); }
    std::string_view lineText(std::uint32_t line) const { return lines.lineText(text, line); }
    std::size_t count(Severity severity) const noexcept;

    LineIndex lines;  // of `text`, built once
};

class HostReadback;

struct InspectOptions {
    std::string name = "-";  // the name the library's records give the document
    bool hostView = true;    // read back header and hostPresets after the load
    bool valueSpans = true;  // fill Inspection::values
    bool valueTexts = true;  // with their hostValue texts; false: digests only (the fix engine compares them)
    // The bytes are UTF-8 text whatever their declaration says (an editor's
    // buffer), not a file's bytes read as the host reads them.
    bool unicodeText = false;
    // How the records and the host's values are read back (host_readback.h);
    // null: from the stand-in Kestrin the tools run with.
    const HostReadback* host = nullptr;
};

// Any bytes are accepted; only memory running out throws (std::bad_alloc). Two
// threads may inspect at once: each gets the records written on its own thread.
Inspection inspectDocument(std::string_view bytes, const InspectOptions& options = {});

}  // namespace Varnix::Inspection
