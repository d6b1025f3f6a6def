// Inspections on two threads at once: each gets the library's records of its
// own load and what the host got from it, as when it runs alone.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "varnix_inspection/inspection.h"

namespace {

using namespace Varnix::Inspection;

// Folds the result code, the log, the presets and the findings into one string, so that a single
// comparison covers them. The order of records counts, and one record from the other thread's load
// is enough to make it differ.
std::string summary(const Inspection& inspection) {
    std::string out = "result " + std::to_string(inspection.result) + "\n";
    for (const LogRecord& record : inspection.log) out += std::string(logSeverityName(record.severity)) + ": " + record.text + "\n";
    for (const PresetView& preset : inspection.hostPresets) {
        out += "preset " + preset.name + ", " + std::to_string(preset.audio.size()) + " audio items\n";
    }
    for (const Finding& finding : inspection.findings) out += std::string(checkName(finding.check)) + "\n";
    return out;
}

TEST(HostReadback, TwoThreadsInspectAtOnceAndEachGetsItsOwnRecords) {
    const std::vector<std::string> documents = {
        "<PresetCollection><Preset name=\"a\"><Stream type=\"audio\"><Codec>nosuchcodec</Codec>"
        "<Bitrate>1</Bitrate></Stream></Preset></PresetCollection>",
        "<PresetCollection><Preset name=\"b\"><Stream type=\"audio\"><Bitrate>x</Bitrate></Stream></Preset>"
        "</PresetCollection>",
    };
    // Taken one after another before any thread starts, as the reference for the rounds below.
    std::vector<std::string> alone;
    for (const std::string& document : documents) alone.push_back(summary(inspectDocument(document)));
    // The two documents must log different kinds of records; if they gave the same ones, a mix-up
    // would go unnoticed.
    ASSERT_NE(alone[0].find("warning: "), std::string::npos) << alone[0];
    ASSERT_NE(alone[1].find("error: "), std::string::npos) << alone[1];
    // Sized before the threads start, so each thread writes only its own element and no lock is
    // needed.
    std::vector<std::string> different(documents.size());
    std::vector<std::thread> threads;
    for (std::size_t index = 0; index < documents.size(); ++index) {
        // The index is copied because the loop variable moves on; what is taken by reference lives
        // until after the join. A thread stops at its first difference and keeps it.
        threads.emplace_back([&, index] {
            for (int round = 0; round < 200 && different[index].empty(); ++round) {
                const std::string seen = summary(inspectDocument(documents[index]));
                if (seen != alone[index]) different[index] = seen;
            }
        });
    }
    // The results may be read only once both threads have ended.
    for (std::thread& thread : threads) thread.join();
    for (std::size_t index = 0; index < documents.size(); ++index) {
        EXPECT_EQ(different[index], "") << "alone it gives:\n" << alone[index];
    }
}

}  // namespace
