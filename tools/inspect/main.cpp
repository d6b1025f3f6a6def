// varnix-inspect: shows what a host gets from a preset collection file, and
// what in the file the library ignores or reads differently from how it is written.
#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "file_inspection.h"
#include "options.h"
#include "varnix_output/report_streams.h"
#include "varnix_text/terminal_text.h"
#include "sarif_report.h"
#include "version_text.h"

namespace {

using Varnix::Inspect::FileReport;
using Varnix::Inspect::Options;
using Varnix::Inspect::OutputMode;
using Varnix::Inspection::Severity;

bool fails(const FileReport& report, bool strict) {
    return !report.loaded() || report.count(Severity::error) > 0 || (strict && report.count(Severity::warning) > 0);
}

// One FILE's report; memory running out in one file is that file's failure,
// and the next file is inspected all the same.
FileReport inspectOne(const std::string& path, const Options& options) {
    try {
        return Varnix::Inspect::inspectFile(path, options.limits, options.mode);
    } catch (const std::bad_alloc&) {
        return Varnix::Inspect::notInspected(path, "memory ran out");
    }
}

class Run {
public:
    Run(const Options& given, Varnix::Output::ReportStreams& output) : options(given), streams(output) {}

    int all() {
        for (std::size_t index = 0; index < options.files.size(); ++index) one(index);
        if (options.mode == OutputMode::Sarif) streams.report(sarif.text());
        return status;
    }

private:
    void one(std::size_t index) {
        const std::string& path = options.files[index];
        try {
            const FileReport report = inspectOne(path, options);
            if (fails(report, options.strict)) status = 1;
            if (options.mode == OutputMode::Sarif) {
                sarif.add(report);
                return;
            }
            if (options.mode == OutputMode::Text && index > 0) streams.report("\n");
            streams.report(Varnix::Inspect::renderReport(report, options.mode));
        } catch (const std::bad_alloc&) {
            status = 1;
            streams.message("varnix-inspect: " + Varnix::Text::oneLineText(path) +
                            ": memory ran out while writing the report; the other files are inspected all the same\n");
        }
    }

    const Options& options;
    Varnix::Output::ReportStreams& streams;
    Varnix::Inspect::SarifLog sarif;
    int status = 0;
};

int runCommandLine(int argc, char** argv, Varnix::Output::ReportStreams& streams) {
    const Varnix::Inspect::ParsedOptions parsed = Varnix::Inspect::parseOptions(argc, argv);
    if (!parsed.error.empty()) {
        streams.message("varnix-inspect: " + Varnix::Text::terminalText(parsed.error) +
                        "\nRun varnix-inspect --help for the usage.\n");
        return Varnix::Inspect::kUsageError;
    }
    if (parsed.options.help) {
        streams.report(Varnix::Inspect::helpText());
        return 0;
    }
    if (parsed.options.version) {
        streams.report(Varnix::Inspect::versionText());
        return 0;
    }
    return Run(parsed.options, streams).all();
}

}  // namespace

int main(int argc, char** argv) {
    Varnix::Output::ReportStreams streams("varnix-inspect", stdout, stderr);
    int status = 1;
    try {
        status = runCommandLine(argc, argv, streams);
    } catch (const std::exception& error) {
        streams.message(std::string("varnix-inspect: ") + Varnix::Text::terminalText(error.what()) + "\n");
    }
    // Output that did not arrive makes the run fail; a usage error keeps its own status.
    if (!streams.finish() && status != Varnix::Inspect::kUsageError) status = 1;
    return status;
}
