#include "options.h"

#include <cstring>

namespace Inspect {

ParsedOptions parseOptions(int argc, char** argv) {
    ParsedOptions parsed;
    Options& options = parsed.options;
    bool json = false;
    bool check = false;
    bool onlyFiles = false;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        if (onlyFiles || argument.empty() || argument[0] != '-' || argument == "-") {
            options.files.push_back(argument);
        } else if (argument == "--") {
            onlyFiles = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--json") {
            json = true;
        } else if (argument == "--check") {
            check = true;
        } else if (argument == "--strict") {
            options.strict = true;
        } else {
            parsed.error = "unknown option '" + argument + "'";
            return parsed;
        }
    }
    if (json && check) {
        parsed.error = "--json and --check exclude each other (the JSON document holds the checks' findings)";
    } else if (options.files.empty() && !options.help) {
        parsed.error = "no preset collection file given";
    }
    options.mode = json ? OutputMode::Json : check ? OutputMode::Check : OutputMode::Text;
    return parsed;
}

const char* helpText() {
    return R"(usage: varnix-inspect [--json | --check] [--strict] FILE...

Loads each preset collection FILE through the Varnix library's exported
loadPresetCollection, exactly as a host does, and shows what the host gets:

  the header          version, categories, defaultPreset, defaultCategory
  every preset        index, name, category, id, extension, rank, description,
                      stream flags, container format (identifier and name), and
                      the audio and video parameters as stored in the
                      dictionaries: codec identifiers with their names, lists as
                      1920|1280, pairs as 30000:1001, texts quoted
  log                 every record the library wrote (severity, text)
  warnings            the checks for preset authors (below), each with its line
                      and column in FILE
  summary             presets, warnings, errors

A file that fails to load shows the library's records; for malformed XML also
the line and column where parsing stopped, with a caret under the column.

Checks (each names the line and column it is about):
  ignored-parameter   a parameter of the other stream kind, outside the
                      vocabulary, or empty: no item is written
  ignored-element     an element, text or second PresetCollection the loader
                      does not read
  ignored-attribute   an attribute the loader does not read
  stream-type         a Stream whose type selects no kind, or selects one only
                      because the word occurs inside a longer text
  repeated-parameter  a parameter element repeated in one Stream (the first
                      counts), or written again by a later Stream of the same
                      kind (the host sees the later value); a repeated attribute
  partial-number      a number read only partly ("128k" as 128, "1.5" as 1)
  hex-number          a hexadecimal number where only decimal is read (rank,
                      stream parameters)
  number-out-of-range a header or rank number outside 32 bits (clamped)
  unreadable-number   a stream number without digits or outside 32 bits: the
                      whole load fails
  pair-without-colon  a FrameRate or DAR without ':' ("25" is stored as 25:25)
  substring-name      a codec or format name found only inside a longer text
                      ("eac3" is read as ac3)
  unknown-name        a codec or format name that matches no table entry
  empty-preset        text, CDATA or a processing instruction that becomes a
                      preset with empty fields
  preset-element-name a child element not named Preset, read as a preset anyway
  ignored-container   a second Container or MediaFormat, or a Container without
                      MediaFormat
  long-text           a text longer than 1023 bytes, cut in the record
  cut-utf8            such a cut falling inside a multi-byte UTF-8 character
  duplicate-id        a preset id used by an earlier preset
  default-preset      a defaultPreset that is no index of a preset
  instruction-collection
                      a top-level <?PresetCollection?> before the element: the
                      presets are read from the instruction, which has none
  no-collection       no top-level PresetCollection element: empty collection

Options:
  --json     one JSON document per FILE, one per line (keys: docs/inspect.md)
  --check    only the checks, one line each: FILE:LINE:COLUMN: CHECK: message
  --strict   a warning also makes the exit status 1
  --help     this text
  --         every later argument is a FILE, even one starting with '-'

Exit status: 0 every FILE loaded; 1 a FILE failed to load (or, with --strict,
had warnings); 2 usage error.
)";
}

}  // namespace Inspect
