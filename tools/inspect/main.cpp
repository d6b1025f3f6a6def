// varnix-inspect: shows what a host gets from a preset collection file, and
// what in the file the library ignores or reads differently from how it is written.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "options.h"
#include "report_output.h"
#include "sarif_report.h"
#include "version_text.h"

namespace {

using Inspect::FileReport;
using Inspect::Options;
using Inspect::OutputMode;
using Varnix::Inspect::Severity;

std::string readAll(std::istream& in) {
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The bytes of FILE ("-": standard input), or why they cannot be read, as an
// instruction to the user.
std::string readDocument(const std::string& path, std::string& contents) {
    if (path == "-") {
#ifdef _WIN32
        _setmode(_fileno(stdin), _O_BINARY);
#endif
        contents = readAll(std::cin);
        return {};
    }
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) {
        return "cannot open " + path +
               ": there is no such file; check the name and the folder (a relative path starts from the current "
               "folder)";
    }
    if (std::filesystem::is_directory(status)) return "cannot open " + path + ": it is a folder, not a preset file";
    std::ifstream file(path, std::ios::binary);
    if (!file) return "cannot open " + path + ": the file cannot be read; check its permissions";
    contents = readAll(file);
    return {};
}

FileReport inspect(const std::string& path, OutputMode mode) {
    FileReport report;
    report.path = path;
    std::string contents;
    report.openProblem = readDocument(path, contents);
    if (report.readable()) {
        Varnix::Inspect::InspectOptions options;
        options.name = path;
        // --check and SARIF show only findings: no read-back of the host's view, no hover values.
        options.hostView = mode == OutputMode::Text || mode == OutputMode::Json;
        options.valueSpans = false;
        report.inspection = Varnix::Inspect::inspectDocument(contents, options);
    }
    return report;
}

std::string render(const FileReport& report, OutputMode mode) {
    switch (mode) {
        case OutputMode::Json: return Inspect::jsonReport(report);
        case OutputMode::Check: return Inspect::checkReport(report);
        case OutputMode::Sarif:
        case OutputMode::Text: break;
    }
    return Inspect::textReport(report);
}

bool fails(const FileReport& report, bool strict) {
    return !report.loaded() || report.count(Severity::error) > 0 || (strict && report.count(Severity::warning) > 0);
}

void write(const std::string& out) {
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
}

int run(const Options& options) {
    int status = 0;
    Inspect::SarifLog sarif;
    for (std::size_t index = 0; index < options.files.size(); ++index) {
        const FileReport report = inspect(options.files[index], options.mode);
        if (fails(report, options.strict)) status = 1;
        if (options.mode == OutputMode::Sarif) {
            sarif.add(report);
            continue;
        }
        if (options.mode == OutputMode::Text && index > 0) std::fputs("\n", stdout);
        write(render(report, options.mode));
    }
    if (options.mode == OutputMode::Sarif) write(sarif.text());
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const Inspect::ParsedOptions parsed = Inspect::parseOptions(argc, argv);
        if (!parsed.error.empty()) {
            std::fprintf(stderr, "varnix-inspect: %s\nRun varnix-inspect --help for the usage.\n", parsed.error.c_str());
            return Inspect::kUsageError;
        }
        if (parsed.options.help) {
            std::fputs(Inspect::helpText().c_str(), stdout);
            return 0;
        }
        if (parsed.options.version) {
            std::fputs(Inspect::versionText().c_str(), stdout);
            return 0;
        }
        return run(parsed.options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "varnix-inspect: %s\n", error.what());
        return 1;
    }
}
