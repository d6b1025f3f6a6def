// varnix-inspect: shows what a host gets from a preset collection file, and
// what in the file the library ignores or reads differently from how it is written.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "document_checks.h"
#include "host_view.h"
#include "options.h"
#include "report_output.h"

namespace {

using Inspect::FileReport;
using Inspect::Options;
using Inspect::OutputMode;

// Why the file cannot be read, as an instruction to the user; empty when it can.
std::string openProblem(const std::string& path, std::string& contents) {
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
    std::ostringstream bytes;
    bytes << file.rdbuf();
    contents = bytes.str();
    return {};
}

FileReport inspect(const std::string& path) {
    FileReport report;
    report.path = path;
    std::string contents;
    report.openProblem = openProblem(path, contents);
    report.host = Inspect::loadThroughLibrary(path);
    if (report.openProblem.empty()) report.checks = Inspect::checkDocument(contents);
    return report;
}

std::string render(const FileReport& report, OutputMode mode) {
    switch (mode) {
        case OutputMode::Json: return Inspect::jsonReport(report);
        case OutputMode::Check: return Inspect::checkReport(report);
        case OutputMode::Text: break;
    }
    return Inspect::textReport(report);
}

int run(const Options& options) {
    int status = 0;
    for (std::size_t index = 0; index < options.files.size(); ++index) {
        const FileReport report = inspect(options.files[index]);
        if (options.mode == OutputMode::Text && index > 0) std::fputs("\n", stdout);
        std::fputs(render(report, options.mode).c_str(), stdout);
        std::fflush(stdout);
        if (!report.loaded() || (options.strict && report.warningCount() > 0)) status = 1;
    }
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
            std::fputs(Inspect::helpText(), stdout);
            return 0;
        }
        return run(parsed.options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "varnix-inspect: %s\n", error.what());
        return 1;
    }
}
