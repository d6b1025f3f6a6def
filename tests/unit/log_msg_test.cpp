/*
 * Checks the log message builder against a recording test host: parts are streamed in, and the
 * record that arrives is compared after the builder has gone. The send happens when the builder
 * ends, so a test closes the builder's scope, or uses a temporary that dies with its statement,
 * before it expects a record. The fixture obtains its logger from the host before each test, and
 * the host notes that call too, so tests that count calls or references reset the host first.
 */
#include <locale>
#include <string>

#include "grouping_locale.h"
#include "host_test.h"
#include "varnix/kestrin/log_msg.h"
#include "varnix/kestrin/object_ptr.h"
#include "varnix/kestrin/services.h"

using Kestrin::CLogMsgMultibyte;
using Kestrin::CObjectPtr;
using Kestrin::ILogger;
using TestHost::ObjectKind;

class LogMsgTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // A fatal failure here keeps the test body from running, so the tests use the logger
        // without checking it.
        ASSERT_EQ(createLogger(logger.put()), 0);
    }
    void TearDown() override {
        // Members outlive TearDown, so the reference has to be given back by hand while the base
        // fixture is still set up.
        logger.reset();
        HostTest::TearDown();
    }

    std::vector<TestHost::LogRecord> records() const { return TestHost::host().records(); }

    CObjectPtr<ILogger> logger;
};

TEST_F(LogMsgTest, SendsSeverityModuleTextFileAndLineWhenItEnds) {
    {
        CLogMsgMultibyte message(logger.get(), Kestrin::LOG_ERROR, "Module", "dir/file.cpp", 77);
        message << "count " << -42 << " of " << std::string("seven") << ' ' << 2147483647;
        EXPECT_TRUE(records().empty()) << "nothing is sent before the builder ends";
    }
    ASSERT_EQ(records().size(), 1u);
    const TestHost::LogRecord record = records()[0];
    EXPECT_EQ(record.severity, Kestrin::LOG_ERROR);
    EXPECT_FALSE(record.moduleIsNull);
    EXPECT_EQ(record.module, "Module");
    EXPECT_EQ(record.text, "count -42 of seven 2147483647");
    EXPECT_EQ(record.file, "dir/file.cpp");
    EXPECT_EQ(record.line, 77);
}

TEST_F(LogMsgTest, NumbersIgnoreTheGlobalLocaleOfTheHost) {
    // Has to come before the stream below, because a stream picks up the global locale when it is
    // constructed.
    const GroupingLocale hostLocale;
    std::ostringstream plain;
    plain << 1323;
    // Guards the test itself: without grouping in force, the check on the record would pass and
    // prove nothing.
    ASSERT_EQ(plain.str(), "1,323") << "the host's locale groups digits";

    // 4000000000u lies above 2147483647, so it would come out negative if it were inserted as a
    // signed 32-bit number.
    CLogMsgMultibyte(logger.get(), Kestrin::LOG_ERROR, "Module", "file.cpp", 1)
        << "Error offset: " << 1323 << ' ' << -1234567 << ' ' << 4000000000u;
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].text, "Error offset: 1323 -1234567 4000000000");
}

TEST_F(LogMsgTest, BuilderWithoutLoggerSendsNothing) {
    TestHost::host().reset();  // forget the fixture's createLogger call
    CLogMsgMultibyte(nullptr, Kestrin::LOG_WARNING, "Module", "file.cpp", 1) << "dropped " << 5;
    EXPECT_TRUE(TestHost::host().calls().empty());
    EXPECT_TRUE(records().empty());
}

TEST_F(LogMsgTest, NothingInsertedSendsAnEmptyTextNotANullOne) {
    { CLogMsgMultibyte message(logger.get(), Kestrin::LOG_WARNING, "Module", "file.cpp", 1); }
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].text, "");
}

TEST_F(LogMsgTest, TextThatCouldNotBeCompletedIsNotSent) {
    {
        CLogMsgMultibyte message(logger.get(), Kestrin::LOG_WARNING, "Module", "file.cpp", 1);
        message << "Can't parse for";
        // With badbit set the next insertion adds nothing, and the builder has to drop the whole
        // record instead of sending the fragment "Can't parse for".
        message.setstate(std::ios_base::badbit);  // as when growing the text runs out of memory
        message << "mat, str mkv";
    }
    EXPECT_TRUE(records().empty());
}

TEST_F(LogMsgTest, NullOrEmptyModuleGoesAsNullAndNullOrEmptyFileAsEmptyText) {
    const struct {
        const char* module;
        const char* file;
    } cases[] = {{"", ""}, {nullptr, ""}, {"", nullptr}, {nullptr, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("module ") + (c.module ? "empty" : "null") + ", file " + (c.file ? "empty" : "null"));
        TestHost::host().reset();
        CLogMsgMultibyte(logger.get(), Kestrin::LOG_WARNING, c.module, c.file, 0) << "text";
        ASSERT_EQ(records().size(), 1u);
        EXPECT_TRUE(records()[0].moduleIsNull);
        EXPECT_EQ(records()[0].file, "");
        EXPECT_EQ(records()[0].text, "text");
    }
}

TEST_F(LogMsgTest, ZeroByteInsideAStringEndsTheTextTheLoggerSees) {
    // The length 5 is passed because the literal alone would end at its zero byte. The expected
    // text stops at that byte, so " tail", inserted later, is lost along with "cd".
    CLogMsgMultibyte(logger.get(), Kestrin::LOG_WARNING, "Module", "file.cpp", 1)
        << "name " << std::string("ab\0cd", 5) << " tail";
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].text, "name ab");
}

TEST_F(LogMsgTest, BuilderHoldsItsOwnReferenceDuringWriteAndGivesItBack) {
    TestHost::host().reset();
    CLogMsgMultibyte(logger.get(), Kestrin::LOG_WARNING, "Module", "file.cpp", 1) << "text";
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].loggerCountDuringWrite, 2) << "the caller's reference and the builder's";
    EXPECT_EQ(TestHost::host().referenceCount(logger.get()), 1);
    const TestHost::ReferenceCalls calls = TestHost::host().referenceCalls(ObjectKind::Logger);
    EXPECT_EQ(calls.addRefs, 1);
    EXPECT_EQ(calls.releases, 1);
}
