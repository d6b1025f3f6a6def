/*
 * Turns the command line into one set of options or one error text, and makes the help text. The
 * arguments are read from left to right up to the first bad one; combinations are judged only
 * after the last one, and the output mode is settled at the end. A caller has to look at the error
 * before the options, because an early return leaves them half filled. The help takes its list of
 * checks from the inspection library's catalog and the default size from InputLimits, so a change
 * there shows up without an edit here.
 */
#include "options.h"

#include <algorithm>
#include <cstring>

#include "varnix_inspection/inspection.h"
#include "varnix_text/terminal_text.h"

namespace Varnix::Inspect {

// An option whose value is given twice is no error: the later value replaces the earlier one,
// while FILEs add up in the order given. A value may follow '=' or be the next argument, and the
// next argument is taken whatever it looks like: --baseline --fix reads --fix as the baseline's
// name.
ParsedOptions parseOptions(int argc, char** argv) {
    ParsedOptions parsed;
    Options& options = parsed.options;
    // These two stay apart from the format text until the loop ends, so that a clash such as
    // --json --format text is told instead of the last one winning.
    bool json = false;
    bool check = false;
    std::string format;
    bool onlyFiles = false;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        // A lone - is a FILE (standard input) and so is an empty argument; both must be caught
        // here, before the option names are compared. After -- this branch takes everything, so --
        // -x.xml names the file -x.xml.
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
        } else if (argument == "--max-size" || argument.rfind("--max-size=", 0) == 0) {
            // This test has to come before ++index: argv[argc] is a null pointer, and no
            // std::string may be made from one. The other options that accept a separate value are
            // guarded in the same way.
            if (argument == "--max-size" && index + 1 >= argc) {
                parsed.error = "--max-size needs a size, such as --max-size 512M";
                return parsed;
            }
            // 11 is the length of "--max-size=", so --max-size=512M leaves 512M. The numbers in
            // the other substr calls count their own prefix, '=' included, and must change along
            // with its spelling.
            const std::string size = argument == "--max-size" ? argv[++index] : argument.substr(11);
            const std::optional<std::uint64_t> bytes = parseByteSize(size);
            if (!bytes) {
                parsed.error = "--max-size " + Text::quotedValue(size) +
                               " is no size: give bytes, or a number with K, M or G (for example 512M)";
                return parsed;
            }
            options.limits.maxBytes = *bytes;
        } else if (argument == "--format" || argument.rfind("--format=", 0) == 0) {
            if (argument == "--format" && index + 1 >= argc) {
                parsed.error = "--format needs a value: text, json, check or sarif";
                return parsed;
            }
            format = argument == "--format" ? argv[++index] : argument.substr(9);
            // An empty value, as in --format=, is refused here too. After the loop, a format that
            // is not empty therefore means that --format was given.
            if (format != "text" && format != "json" && format != "check" && format != "sarif") {
                parsed.error = "unknown format '" + Text::shortenedLine(format) + "': the formats are text, json, check and sarif";
                return parsed;
            }
        } else if (argument == "--strict") {
            // Shares its field with --fail-on, so the later of the two wins: --strict --fail-on
            // error ends at error. While neither is given the field stays without a value, which
            // lets a configuration file decide.
            options.failAt = Varnix::Inspection::Severity::warning;
        } else if (argument == "--fail-on" || argument.rfind("--fail-on=", 0) == 0) {
            if (argument == "--fail-on" && index + 1 >= argc) {
                parsed.error = "--fail-on needs a severity: error, warning or note";
                return parsed;
            }
            const std::string severity = argument == "--fail-on" ? argv[++index] : argument.substr(10);
            const std::optional<Varnix::Inspection::Severity> failAt = Varnix::Inspection::severityNamed(severity);
            if (!failAt) {
                parsed.error = "unknown severity '" + Text::shortenedLine(severity) + "': the severities are error, warning and note";
                return parsed;
            }
            options.failAt = *failAt;
        } else if (argument == "--baseline" || argument.rfind("--baseline=", 0) == 0) {
            if (argument == "--baseline" && index + 1 >= argc) {
                parsed.error = "--baseline needs a SARIF log saved with --format sarif";
                return parsed;
            }
            options.baseline = argument == "--baseline" ? argv[++index] : argument.substr(11);
        } else if (argument == "--print-config" || argument.rfind("--print-config=", 0) == 0) {
            if (argument == "--print-config" && index + 1 >= argc) {
                parsed.error = "--print-config needs the FILE whose settings to show, such as --print-config presets.xml";
                return parsed;
            }
            options.printConfig = argument == "--print-config" ? argv[++index] : argument.substr(15);
        } else if (argument == "--fix" || argument.rfind("--fix=", 0) == 0) {
            // Unlike the options above, --fix never takes the next argument: in --fix presets.xml
            // the second word is a FILE. The value has to be attached, and --fix= with nothing
            // after it is refused.
            const std::string which = argument == "--fix" ? "certain" : argument.substr(6);
            if (which != "certain" && which != "suggestions") {
                parsed.error = "unknown --fix '" + Text::shortenedLine(which) +
                               "': write --fix for the certain fixes, --fix=suggestions for the suggestions too";
                return parsed;
            }
            options.fix = true;
            // Set on every --fix, not only switched on, so a plain --fix after --fix=suggestions
            // goes back to the certain fixes.
            options.fixSuggestions = which == "suggestions";
        } else if (argument == "--diff") {
            options.diff = true;
        } else if (argument == "--version") {
            options.version = true;
        } else {
            // The prefixes tested above end in '=', so a longer word such as --fixed arrives here
            // instead of passing for --fix.
            parsed.error = "unknown option '" + Text::shortenedLine(argument) + "'";
            return parsed;
        }
    }
    // Combinations wait until here because options may come in any order: --diff --fix is as good
    // as --fix --diff. The chain stops at its first match, so a single error is told even when
    // several apply.
    if (options.diff && !options.fix) {
        parsed.error = "--diff shows what --fix would change: give both (--fix --diff)";
    } else if (options.fix && !options.diff &&
               std::find(options.files.begin(), options.files.end(), "-") != options.files.end()) {
        // With --diff nothing is written back, so standard input is accepted there.
        parsed.error = "--fix writes the fixed FILE in place, and standard input is no file: add --diff to see the change";
    } else if (json + check + !format.empty() > 1) {
        // Each bool counts as 0 or 1 in the sum. --json --format json makes 2 and is refused
        // although both ask for the same, while --json --json makes 1 and passes.
        parsed.error = "--json, --check and --format exclude each other: choose one output format";
    } else if (!options.printConfig.empty() && (!options.files.empty() || options.fix)) {
        parsed.error = "--print-config shows the settings for one FILE and inspects nothing: give it alone";
    } else if (options.files.empty() && !options.help && !options.version && options.printConfig.empty()) {
        // --help, --version and --print-config are the requests that need no FILE to inspect.
        parsed.error = "no preset collection file given (write - to read one from standard input)";
    }
    // Without an error at most one of these three lines applies. The format text needs none, since
    // Text is the default mode.
    if (json || format == "json") options.mode = OutputMode::Json;
    if (check || format == "check") options.mode = OutputMode::Check;
    if (format == "sarif") options.mode = OutputMode::Sarif;
    return parsed;
}

namespace {

// `text` broken into lines of at most `width` bytes, each after `indent`.
std::string wrapped(const std::string& text, std::size_t width, const std::string& indent) {
    // The indent is not counted in the width. A word longer than the width is not cut but gets a
    // line of its own, which then exceeds it.
    std::string out, line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        // The last word has no space after it. Were end left at npos, end + 1 would wrap round to
        // 0 and the loop would begin again.
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        // The 1 is the space before the word. With width 10, "one two three four" breaks after
        // "one two" (7 + 1 + 5 = 13), while "three four" fits exactly (5 + 1 + 4 = 10).
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += indent + line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        start = end + 1;
    }
    // The loop writes a line only when the next word does not fit, so the last line is still
    // pending here. Empty text gives no line at all.
    if (!line.empty()) out += indent + line + "\n";
    return out;
}

// Each check gives a line with its name, its severity and, if it offers one, the kind of fix,
// followed by its wrapped summary. The severity is the catalog's own, not one changed by a
// configuration file.
std::string checkList() {
    std::string out;
    for (const Varnix::Inspection::CheckInfo& check : Varnix::Inspection::checkCatalog()) {
        out += "  " + std::string(check.name) + " (" + Varnix::Inspection::severityName(check.severity);
        if (check.fix != Varnix::Inspection::FixCertainty::none) {
            out += std::string(", fix: ") + Varnix::Inspection::fixCertaintyName(check.fix);
        }
        out += ")\n";
        // 68 bytes of text after 6 spaces keep these lines within 74 columns.
        out += wrapped(check.summary, 68, "      ");
    }
    return out;
}

}  // namespace

std::string helpText() {
    // The raw strings keep backslashes and quotes as typed, so \x1b is shown and not turned into a
    // control character. A closing parenthesis directly followed by a double quote would end the
    // text early. The default size is shifted from bytes to binary megabytes: 536870912 >> 20
    // would print as 512, and a remainder below one megabyte is dropped.
    return R"(usage: varnix-inspect [--format text|json|check|sarif] [--strict]
                      [--fail-on SEVERITY] [--baseline FILE]
                      [--fix[=suggestions] [--diff]]
                      [--max-size SIZE] FILE|FOLDER...
       varnix-inspect --print-config FILE
       (--json and --check are short for --format json and --format check)

Loads each preset collection FILE with the Varnix library's own loader, exactly
as loadPresetCollection loads it for a host, and shows what the host gets:

  the header          version, categories, defaultPreset, defaultCategory
  every preset        index, name, category, id, extension, rank, description,
                      stream flags, container format (identifier and name), and
                      the audio and video parameters as stored in the
                      dictionaries: codec identifiers with their names, lists as
                      1920|1280, pairs as 30000:1001, texts quoted
  log                 every record the library wrote (severity, text)
  findings            the checks for preset authors (below), each with its
                      line, column, severity and check name
  summary             presets, errors, warnings, notes

FILE - reads the document from standard input. A file that fails to load shows
the library's records; for malformed XML also the line and column where parsing
stopped, with a caret under the column.

Checks, with their severity and the fixes they offer:
)" + checkList() + R"(
Options:
  --format text   the full report (the default)
  --format json   one JSON document per FILE, one per line (keys: docs/inspect.md)
  --format check  only the findings, one line each:
                  FILE:LINE:COLUMN: SEVERITY: message [check]
  --format sarif  one SARIF 2.1.0 log for all FILEs, for code-scanning services
  --strict        a warning also makes the exit status 1 (--fail-on warning)
  --fail-on SEVERITY
                  the lowest severity whose findings make the exit status 1:
                  error (the default), warning or note
  --baseline FILE report only findings that FILE, a SARIF log saved earlier
                  with --format sarif, does not hold; only they can fail the
                  run (in SARIF every result gets its baselineState)
  --fix           apply every certain fix (one whose meaning is not in doubt)
                  in place, and report the file as it is then; the bytes
                  outside the fixed ranges (encoding, byte-order mark, line
                  ends) are kept. The fixed file is inspected again: a fix that
                  would add a finding or change another value the host gets is
                  not applied, and a line on standard error says so
  --fix=suggestions
                  apply the suggestions (a nearest name, a guess) too: review
                  the change, best with --diff
  --diff          with --fix: write nothing, print the change as a unified diff
                  whose paths git apply takes from the repository's root
  --print-config FILE
                  print the team's settings in effect for FILE as JSON: the
                  .varnix-inspect.json files they come from, the failing
                  severity and every check's severity or "off"; inspect nothing
  --max-size SIZE read no FILE larger than SIZE bytes (K, M, G: binary multiples;
                  default )" + std::to_string(InputLimits::kDefaultMaxBytes >> 20) + R"(M); a larger one, or one that is no regular file
                  (a pipe, a device, a folder), is reported and not read
  --help          this text
  --version       the version of varnix-inspect and of the loader built into
                  it (on Windows also the version resource of the program)
  --              every later argument is a FILE, even one starting with '-'

Output: every text taken from a FILE or the command line is escaped in the text
and check output (control characters as \x1b, C1 controls as \u009b, bytes
that are no UTF-8 as \xNN); a long value shows its start, its end and its
length; JSON and SARIF are strict UTF-8.

A FILE that is a folder stands for the *.xml files below it, in sorted order.

Team settings (docs/inspect.md): a .varnix-inspect.json in the FILE's folder
and in each folder above it, up to the repository's root (the folder holding
.git) or a file with "root": true, turns checks off, changes their severity and
sets the failing severity, {"checks": {"substring-name": "off"}, "failOn":
"warning"}; a nearer file's settings win. --fail-on and --strict win over
failOn. A broken file stops the run (and --fix) with exit status 2. A comment
<!-- varnix-inspect-ignore CHECK... --> silences those checks on the next
element. With --baseline, --fix still fixes every finding, the baselined ones
too; only the report leaves them out.

Exit status: 0 every FILE loaded with no finding at or above the failing
severity; 1 a FILE failed to load or had such a finding; 2 usage error; 3 a
FILE could not be read (or, with --fix, not written); 4 the output could not be
written.
)";
}

}  // namespace Varnix::Inspect
