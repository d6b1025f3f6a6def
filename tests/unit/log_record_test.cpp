/*
 * Checks the path of a log record from the place that writes it to the host: a logger is obtained,
 * its level is compared with the severity, and a message builder sends the text. The host's call
 * list, records and reference counts show how far a record got and whether the references were
 * given back. Direct writeLogRecord calls come first, then the library functions that report a
 * problem.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "host_test.h"
#include "log_record.h"
#include "log_sites.h"
#include "varnix/varnix.h"

using TestHost::ObjectKind;

namespace {

// Compares whole strings, so a longer call name that contains the wanted one is not counted.
int countOf(const std::vector<std::string>& calls, const std::string& call) {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

}  // namespace

class LogRecordTest : public HostTest {
protected:
    std::vector<TestHost::LogRecord> records() const { return TestHost::host().records(); }
    std::vector<std::string> calls() const { return TestHost::host().calls(); }
};

// One round of the level test. A record passes when level >= severity: level 3 lets an error
// through but not a warning, level 4 lets both through.
struct LevelCase {
    int32_t level;
    int32_t severity;
    bool written;
};

TEST_F(LogRecordTest, RecordIsWrittenOnlyWhenTheLevelReachesItsSeverity) {
    // Both severities are tried at their threshold and one below it. The -1 has to be compared as
    // a signed number, since as an unsigned one it would exceed every severity.
    const LevelCase cases[] = {
        {4, Kestrin::LOG_WARNING, true},  {3, Kestrin::LOG_WARNING, false}, {5, Kestrin::LOG_WARNING, true},
        {3, Kestrin::LOG_ERROR, true},    {2, Kestrin::LOG_ERROR, false},   {-1, Kestrin::LOG_ERROR, false},
        {4, Kestrin::LOG_ERROR, true},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", severity " + std::to_string(c.severity));
        TestHost::host().reset();
        settings().logLevel = c.level;

        Varnix::writeLogRecord(c.severity, "file.cpp", 9, "text");

        EXPECT_EQ(countOf(calls(), "createLogger"), 1);
        EXPECT_EQ(countOf(calls(), "getLevel"), 1);
        EXPECT_EQ(countOf(calls(), "write"), c.written ? 1 : 0);
        // A written record gives 1 addRef and 2 releases, a skipped one 0 and 1. The reference
        // that createLogger hands out is not counted as an addRef, hence the difference of one.
        const TestHost::ReferenceCalls references = TestHost::host().referenceCalls(ObjectKind::Logger);
        EXPECT_EQ(references.addRefs, c.written ? 1 : 0) << "the builder's reference only when it is made";
        EXPECT_EQ(references.releases, references.addRefs + 1) << "the site gives back what createLogger gave";
        EXPECT_EQ(TestHost::host().liveObjects(), 0);
    }
}

TEST_F(LogRecordTest, LoggerIsHeldBySiteAndBuilderDuringWrite) {
    // The trailing arguments are joined without separators, so "a", "b" and 3 become "ab3".
    Varnix::writeLogRecord(Kestrin::LOG_WARNING, "file.cpp", 12, "a", std::string("b"), 3);
    ASSERT_EQ(records().size(), 1u);
    const TestHost::LogRecord record = records()[0];
    EXPECT_EQ(record.loggerCountDuringWrite, 2);
    EXPECT_EQ(record.text, "ab3");
    EXPECT_EQ(record.module, "Varnix");
    EXPECT_EQ(record.file, "file.cpp");
    EXPECT_EQ(record.line, 12);
}

TEST_F(LogRecordTest, FailingCreateLoggerWritesNothingAndStillReleasesWhatItLeft) {
    for (bool leavesLogger : {false, true}) {
        SCOPED_TRACE(leavesLogger ? "an object is left behind" : "nothing is left behind");
        TestHost::host().reset();
        settings().createLogger.nth = TestHost::FailPlan::kAlways;
        // Decides whether the failing call still fills the out pointer. Code that took a failure
        // to mean there is nothing to release would leak the logger in the second round.
        settings().leaveLoggerOnFailure = leavesLogger;

        Varnix::writeLogRecord(Kestrin::LOG_ERROR, "file.cpp", 1, "text");

        EXPECT_EQ(calls(), std::vector<std::string>{"createLogger"}) << "no getLevel, no write";
        EXPECT_EQ(TestHost::host().referenceCalls(ObjectKind::Logger).releases, leavesLogger ? 1 : 0);
        EXPECT_EQ(TestHost::host().liveObjects(), 0);
    }
}

TEST_F(LogRecordTest, EverySiteWritesFromTheLoaderSourceWithALineOfItsOwn) {
    Varnix::reportUnknownCodec("xvid");
    Varnix::reportUnknownMediaFormat("mkv");
    EXPECT_EQ(createPreset(nullptr), Varnix::INVALID_ARGUMENT);  // writes nothing
    // One unreadable file yields three errors, which follow the two warnings above as records 2 to
    // 4.
    EXPECT_EQ(loadPresetCollection("no such folder/no such file.xml", nullptr), Varnix::FAILED);

    const std::vector<TestHost::LogRecord> written = records();
    ASSERT_EQ(written.size(), 5u);
    EXPECT_EQ(countOf(calls(), "createLogger"), 5) << "each record obtains a logger of its own";
    std::set<int32_t> lines;
    for (const TestHost::LogRecord& record : written) {
        SCOPED_TRACE(record.text);
        EXPECT_FALSE(record.moduleIsNull);
        EXPECT_EQ(record.module, "Varnix");
        EXPECT_EQ(record.file, "modules/varnix/src/varnix.cpp");
        EXPECT_GT(record.line, 0);
        lines.insert(record.line);
        EXPECT_EQ(record.loggerCountDuringWrite, 2);
    }
    EXPECT_EQ(lines.size(), written.size()) << "one line per writing statement";
    EXPECT_EQ(written[0].severity, Kestrin::LOG_WARNING);
    EXPECT_EQ(written[1].severity, Kestrin::LOG_WARNING);
    for (std::size_t i = 2; i < written.size(); ++i) EXPECT_EQ(written[i].severity, Kestrin::LOG_ERROR);
    EXPECT_EQ(written[2].text, "Failed to parse XML [no such folder/no such file.xml]");
    // The rest of the description is left open; rfind with position 0 can match at the start of
    // the text alone.
    EXPECT_EQ(written[3].text.rfind("Error description: ", 0), 0u) << written[3].text;
    EXPECT_EQ(written[4].text, "Error offset: 0");
}
