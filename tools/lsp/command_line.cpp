/*
 * Turns the program's arguments into a CommandLine and builds the help text. parseCommandLine
 * reads from left to right and returns at the first argument that asks for help or the version or
 * is wrong; if none does, the action stays serve with the options gathered on the way. Nothing is
 * printed here: the result only tells the caller what to do.
 */
#include "command_line.h"

#include <charconv>
#include <optional>

namespace Varnix::LanguageServer {
namespace {

// The whole string must be decimal digits: from_chars skips no spaces and takes no sign for an
// unsigned type, and the check of `end` refuses "200ms", where it stops after 200. Empty and
// overflowing input come back as errors. `maximum` itself is allowed, and so is 0, which a caller
// must refuse if it has no use for it.
std::optional<unsigned long> parseCount(const std::string& text, unsigned long maximum) {
    unsigned long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value > maximum) return std::nullopt;
    return value;
}

// Starts from a fresh CommandLine, so options read before the mistake are dropped.
CommandLine usageError(std::string problem) {
    CommandLine line;
    line.action = CommandLine::Action::usageError;
    line.problem = std::move(problem);
    return line;
}

}  // namespace

// The defaults are put in from the constants, so the help follows when they change. Each + needs a
// std::string on one side, which to_string provides; neighbouring literals are joined without one.
std::string usageText() {
    return "Usage: varnix-language-server [OPTIONS]\n"
           "\n"
           "A language server for Varnix preset collections: an editor starts it and talks to\n"
           "it over standard input and output (Language Server Protocol 3.17). It shows the\n"
           "findings of varnix-inspect --check while you type, what the host gets for a value\n"
           "on hover, quick fixes for the findings that have a suggestion, and the presets in\n"
           "the editor's outline. See docs/editors.md for the settings of each editor.\n"
           "The client's settings (initializationOptions, workspace/didChangeConfiguration:\n"
           "debounceMs, maxDocumentMiB, configuration, idleHint) override the options below.\n"
           "\n"
           "Options:\n"
           "  --stdio                   talk over standard input and output (the only way; accepted\n"
           "                            because some editors always pass it)\n"
           "  --debounce-ms N           check a document N milliseconds after the last change\n"
           "                            (default " + std::to_string(kDefaultDebounceMilliseconds) + ")\n"
           "  --max-document-mib N      check documents of up to N MiB (default " +
           std::to_string(kDefaultDocumentMebibytes) + "); larger ones\n"
           "                            get one diagnostic saying so\n"
           "  --help                    show this text\n"
           "  --version                 show the version\n";
}

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Order decides: "--help --bogus" shows the help, while "--bogus --help" is a usage error.
        if (argument == "--help" || argument == "-h") {
            line.action = CommandLine::Action::help;
            return line;
        }
        if (argument == "--version") {
            line.action = CommandLine::Action::version;
            return line;
        }
        if (argument == "--stdio") continue;
        if (argument == "--debounce-ms" || argument == "--max-document-mib") {
            // Checked before `++i` below, which would otherwise step past the end. The next
            // argument is taken as the value whatever it looks like, so "--debounce-ms --stdio" is
            // refused as a bad number.
            if (i + 1 == arguments.size()) return usageError(argument + " needs a number");
            const std::string& value = arguments[++i];
            if (argument == "--debounce-ms") {
                const auto milliseconds = parseCount(value, kMaxDebounceMilliseconds);
                if (!milliseconds) return usageError("--debounce-ms takes " + debounceRange() + ", not \"" + value + "\"");
                // A repeated option overwrites the earlier value, so the last one counts.
                line.options.debounce = std::chrono::milliseconds(*milliseconds);
            } else {
                const auto mebibytes = parseCount(value, kMaxDocumentMebibytes);
                // Zero passes parseCount and is refused here, whereas a debounce of 0 is accepted.
                if (!mebibytes || *mebibytes == 0) return usageError("--max-document-mib takes " + documentSizeRange() + ", not \"" + value + "\"");
                // Mebibytes to bytes: 3 becomes 3145728. The cast comes before the shift because
                // unsigned long has 32 bits on 64-bit Windows and would lose the top bits of a
                // large size.
                line.options.maxDocumentBytes = static_cast<std::size_t>(*mebibytes) << 20;
            }
            continue;
        }
        // Names must match in full and values stand apart, so "--debounce-ms=200" ends here too,
        // as does a file name.
        return usageError("unknown option \"" + argument + "\"");
    }
    return line;
}

}  // namespace Varnix::LanguageServer
