// varnix-inspect: shows what a host gets from a preset collection file, and
// what in the file the library ignores or reads differently from how it is written.
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "baseline.h"
#include "file_fix.h"
#include "file_inspection.h"
#include "folder_inputs.h"
#include "options.h"
#include "print_config.h"
#include "varnix_output/report_streams.h"
#include "varnix_text/terminal_text.h"
#include "report_output.h"
#include "sarif_report.h"
#include "version_text.h"

namespace {

using Varnix::Inspect::FileReport;
using Varnix::Inspect::Options;
using Varnix::Inspect::OutputMode;
using Varnix::Inspection::Severity;

// A readable file fails when it does not load or has a finding at or above the failing severity.
bool fails(const FileReport& report, Severity failAt) {
    if (!report.loaded()) return true;
    for (const Severity severity : {Severity::error, Severity::warning, Severity::note}) {
        if (report.count(severity) > 0) return true;
        if (severity == failAt) break;
    }
    return false;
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
    Run(const Options& given, Varnix::Output::ReportStreams& output)
        : options(given),
          streams(output),
          inputs(Varnix::Inspect::expandFolders(given.files)),
          sarif([this](std::string_view piece) { streams.reportPiece(piece); }) {}

    int all() {
        if (!options.baseline.empty()) {
            const std::string problem = baseline.read(options.baseline);
            if (!problem.empty()) {
                streams.message("varnix-inspect: " + Varnix::Text::oneLineText(problem) + "\n");
                return Varnix::Inspect::kUnreadableInput;
            }
        }
        for (std::size_t index = 0; index < inputs.size(); ++index) one(index);
        if (options.mode == OutputMode::Sarif) sarif.finish();
        if (misconfigured) return Varnix::Inspect::kUsageError;
        return unreadable ? Varnix::Inspect::kUnreadableInput : failing ? Varnix::Inspect::kFindings : 0;
    }

private:
    void count(const FileReport& report) {
        tellConfigurationProblems(report.configuration);
        tellConfigurationInUse(report);
        const Severity failAt =
            options.failAt.value_or(report.configuration.failOn.value_or(Severity::error));
        if (!report.readable()) {
            unreadable = true;
        } else if (fails(report, failAt)) {
            failing = true;
        }
    }

    // Findings the baseline holds: kept in SARIF, marked unchanged; left out elsewhere,
    // but for why a file does not load: the run fails for it, so it is told.
    void compareWithBaseline(FileReport& report) const {
        if (options.baseline.empty()) return;
        baseline.mark(report);
        if (options.mode == OutputMode::Sarif) return;
        const bool loadFails = report.readable() && !report.inspection.loaded();
        std::vector<Varnix::Inspection::Finding> fresh;
        for (std::size_t index = 0; index < report.inspection.findings.size(); ++index) {
            Varnix::Inspection::Finding& finding = report.inspection.findings[index];
            if (!report.unchanged[index] || (loadFails && finding.failsLoad)) fresh.push_back(std::move(finding));
        }
        report.inspection.findings = std::move(fresh);
        report.unchanged.clear();
    }

    // A broken configuration file is told once, and the run ends with a usage error.
    void tellConfigurationProblems(const Varnix::Inspection::Configuration& configuration) {
        if (configuration.usable() || configuration.path == toldConfiguration) return;
        toldConfiguration = configuration.path;
        misconfigured = true;
        for (const std::string& problem : configuration.problems) {
            streams.message("varnix-inspect: " + Varnix::Text::oneLineText(configuration.path) + ": " +
                            Varnix::Text::oneLineText(problem) + "\n");
        }
        streams.message("varnix-inspect: nothing of " + Varnix::Text::oneLineText(configuration.path) +
                        " applies until it is corrected\n");
    }

    // The files whose settings apply are named once, with the first FILE they apply to.
    void tellConfigurationInUse(const FileReport& report) {
        const std::vector<std::string>& files = report.configuration.files;
        if (files.empty() || !report.configuration.usable() || files == toldInUse) return;
        toldInUse = files;
        std::string named;
        for (const std::string& file : files) named += (named.empty() ? "" : ", ") + Varnix::Text::oneLineText(file);
        streams.message("varnix-inspect: the settings for " + Varnix::Text::oneLineText(report.path) + " come from " +
                        named + " (--print-config FILE shows them)\n");
    }

    void one(std::size_t index) {
        const std::string& path = inputs[index].path;
        try {
            if (!inputs[index].problem.empty()) {
                FileReport report;
                report.path = path;
                report.openProblem = inputs[index].problem;
                show(index, report);
                return;
            }
            if (options.fix) {
                fixOne(index);
                return;
            }
            FileReport report = inspectOne(path, options);
            compareWithBaseline(report);
            show(index, report);
        } catch (const std::bad_alloc&) {
            if (options.mode == OutputMode::Sarif) sarif.addProblem(path, "memory ran out while writing the report of this file");
            reportIncomplete(path);
        }
    }

    void show(std::size_t index, const FileReport& report) {
        count(report);
        if (!written(report, index)) reportIncomplete(report.path);
    }

    // False when memory ran out part of the way (the JSON and SARIF output stay whole).
    bool written(const FileReport& report, std::size_t index) {
        if (options.mode == OutputMode::Sarif) return sarif.add(report);
        if (options.mode == OutputMode::Json) {
            return Varnix::Inspect::writeJsonReport(report, [this](std::string_view piece) { streams.reportPiece(piece); });
        }
        if (options.mode == OutputMode::Text && index > 0) streams.report("\n");
        streams.report(Varnix::Inspect::renderReport(report, options.mode));
        return true;
    }

    void reportIncomplete(const std::string& path) {
        failing = true;
        streams.message("varnix-inspect: " + Varnix::Text::oneLineText(path) +
                        ": memory ran out while writing the report; the other files are inspected all the same\n");
    }

    // --fix: the notices on standard error; --diff: the diff alone on standard output.
    void fixOne(std::size_t index) {
        Varnix::Inspect::FileFix fixed = Varnix::Inspect::fixFile(inputs[index].path, options);
        streams.message(fixed.notices);
        if (!fixed.writeProblem.empty()) {
            streams.message("varnix-inspect: " + Varnix::Text::oneLineText(fixed.writeProblem) + "\n");
            unreadable = true;
        }
        if (!options.diff) {
            compareWithBaseline(fixed.report);
            show(index, fixed.report);
            return;
        }
        if (!fixed.report.readable()) {
            streams.message("varnix-inspect: " + Varnix::Text::oneLineText(fixed.report.openProblem) + "\n");
        }
        count(fixed.report);
        streams.report(fixed.diff);
    }

    const Options& options;
    Varnix::Output::ReportStreams& streams;
    const std::vector<Varnix::Inspect::InputName> inputs;
    Varnix::Inspect::SarifLog sarif;
    Varnix::Inspect::Baseline baseline;
    bool failing = false;     // a finding at or above the failing severity, or a load that failed
    bool unreadable = false;  // an input that could not be read (or a fixed file not written)
    bool misconfigured = false;
    std::string toldConfiguration;
    std::vector<std::string> toldInUse;
};

// --print-config FILE: the settings, or what is wrong with them (exit status 2).
int printConfiguration(const Options& options, Varnix::Output::ReportStreams& streams) {
    const Varnix::Inspection::Configuration configuration = Varnix::Inspection::configurationFor(options.printConfig);
    if (!configuration.usable()) {
        for (const std::string& problem : configuration.problems) {
            streams.message("varnix-inspect: " + Varnix::Text::oneLineText(configuration.path) + ": " +
                            Varnix::Text::oneLineText(problem) + "\n");
        }
        return Varnix::Inspect::kUsageError;
    }
    streams.report(Varnix::Inspect::configurationReport(configuration, options.failAt));
    return 0;
}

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
    if (!parsed.options.printConfig.empty()) return printConfiguration(parsed.options, streams);
    return Run(parsed.options, streams).all();
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // The reports' bytes as they are, line feeds included, on every target.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    Varnix::Output::ReportStreams streams("varnix-inspect", stdout, stderr);
    int status = 1;
    try {
        status = runCommandLine(argc, argv, streams);
    } catch (const std::exception& error) {
        streams.message(std::string("varnix-inspect: ") + Varnix::Text::terminalText(error.what()) + "\n");
    }
    // Output that did not arrive makes the run fail; a usage error keeps its own status.
    if (!streams.finish() && status != Varnix::Inspect::kUsageError) status = Varnix::Inspect::kOutputFailed;
    return status;
}
