// Two inspections of one text compared field by field: a check put together from
// kept presets against a whole check.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "varnix_inspection/inspection.h"

namespace Varnix::Inspection {

// Compares findings position by position, so the same findings in another order fail. The ASSERT
// lines need a void function and leave only this one: after a mismatch here expectSameInspection
// still goes on to the outline, log, values and host presets.
inline void expectSameFindings(const Inspection& again, const Inspection& whole, const std::string& context) {
    // Equal counts come first because the loop indexes both lists by the length of the whole
    // check's list.
    ASSERT_EQ(again.findings.size(), whole.findings.size()) << context;
    for (std::size_t i = 0; i < whole.findings.size(); ++i) {
        const Finding& a = again.findings[i];
        const Finding& w = whole.findings[i];
        EXPECT_EQ(a.check, w.check) << context;
        // Messages can name lines, so a kept finding whose place was moved but whose wording still
        // has the old line number fails here.
        EXPECT_EQ(a.message, w.message) << context;
        EXPECT_EQ(a.severity, w.severity) << context;
        EXPECT_EQ(a.failsLoad, w.failsLoad) << context;
        EXPECT_EQ(a.range.begin, w.range.begin) << context << a.message;
        EXPECT_EQ(a.range.end, w.range.end) << context << a.message;
        // Both must have a fix or both must lack one; after this, testing a.fix alone is enough to
        // read w.fix as well.
        ASSERT_EQ(a.fix.has_value(), w.fix.has_value()) << context << a.message;
        if (a.fix) {
            EXPECT_EQ(a.fix->range.begin, w.fix->range.begin) << context;
            EXPECT_EQ(a.fix->range.end, w.fix->range.end) << context;
            EXPECT_EQ(a.fix->replacement, w.fix->replacement) << context;
            EXPECT_EQ(a.fix->title, w.fix->title) << context;
        }
        // Stops before the loop below could read past the shorter list.
        ASSERT_EQ(a.related.size(), w.related.size()) << context << a.message;
        for (std::size_t r = 0; r < a.related.size(); ++r) {
            EXPECT_EQ(a.related[r].range.begin, w.related[r].range.begin) << context;
            EXPECT_EQ(a.related[r].range.end, w.related[r].range.end) << context;
            EXPECT_EQ(a.related[r].message, w.related[r].message) << context;
        }
    }
}

// The first argument is the result under test and the second the whole check it must match. Most
// fields use EXPECT, so one run reports many differences; list lengths use ASSERT, so a wrong
// length ends the comparison and later lists go unreported.
inline void expectSameInspection(const Inspection& again, const Inspection& whole, const std::string& context) {
    EXPECT_EQ(again.text, whole.text) << context;
    EXPECT_EQ(again.encoding, whole.encoding) << context;
    EXPECT_EQ(again.result, whole.result) << context;
    EXPECT_EQ(again.parsed, whole.parsed) << context;
    // Compares the line indexes themselves, so an index carried over an edit must equal one built
    // from the new text, even where no finding uses the line.
    EXPECT_TRUE(again.lines == whole.lines) << context;
    expectSameFindings(again, whole, context);
    ASSERT_EQ(again.presets.size(), whole.presets.size()) << context;
    for (std::size_t i = 0; i < whole.presets.size(); ++i) {
        EXPECT_EQ(again.presets[i].name, whole.presets[i].name) << context;
        // Index and ranges depend on what stands before a preset: deleting b moves c, d and e,
        // though their own text is unchanged.
        EXPECT_EQ(again.presets[i].index, whole.presets[i].index) << context;
        EXPECT_EQ(again.presets[i].range.begin, whole.presets[i].range.begin) << context;
        EXPECT_EQ(again.presets[i].range.end, whole.presets[i].range.end) << context;
        EXPECT_EQ(again.presets[i].nameRange.begin, whole.presets[i].nameRange.begin) << context;
        EXPECT_EQ(again.presets[i].nameRange.end, whole.presets[i].nameRange.end) << context;
        EXPECT_EQ(again.presets[i].id, whole.presets[i].id) << context;
        EXPECT_EQ(again.presets[i].idRange.begin, whole.presets[i].idRange.begin) << context;
        EXPECT_EQ(again.presets[i].idRange.end, whole.presets[i].idRange.end) << context;
    }
    ASSERT_EQ(again.log.size(), whole.log.size()) << context;
    for (std::size_t i = 0; i < whole.log.size(); ++i) {
        EXPECT_EQ(again.log[i].text, whole.log[i].text) << context;
        EXPECT_EQ(again.log[i].severity, whole.log[i].severity) << context;
    }
    // Values are compared in order too, and their ranges and preset indexes must have followed the
    // edits just as the outline's have.
    ASSERT_EQ(again.values.size(), whole.values.size()) << context;
    for (std::size_t i = 0; i < whole.values.size(); ++i) {
        const ValueSpan& a = again.values[i];
        const ValueSpan& w = whole.values[i];
        EXPECT_EQ(a.range.begin, w.range.begin) << context;
        EXPECT_EQ(a.range.end, w.range.end) << context;
        EXPECT_EQ(a.hostValue, w.hostValue) << context;
        EXPECT_EQ(a.presetIndex, w.presetIndex) << context << a.hostValue;
        EXPECT_EQ(a.digest, w.digest) << context << a.hostValue;
        // Made into strings so that the characters of the keys are compared.
        EXPECT_EQ(std::string(a.key), std::string(w.key)) << context;
        EXPECT_EQ(a.place, w.place) << context;
        EXPECT_EQ(a.written, w.written) << context << a.hostValue;
    }
    EXPECT_EQ(again.header.version, whole.header.version) << context;
    EXPECT_EQ(again.header.categories, whole.header.categories) << context;
    EXPECT_EQ(again.header.defaultCategory, whole.header.defaultCategory) << context;
    EXPECT_EQ(again.header.defaultPreset, whole.header.defaultPreset) << context;
    ASSERT_EQ(again.hostPresets.size(), whole.hostPresets.size()) << context;
    // The form of std::equal with both ends gives false for lists of different length, so no size
    // check is needed before it. Order counts: the same parameters in another order are not equal.
    const auto sameItems = [](const std::vector<Parameter>& a, const std::vector<Parameter>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Parameter& x, const Parameter& y) {
            return x.key == y.key && x.type == y.type && x.bytes == y.bytes;
        });
    };
    for (std::size_t i = 0; i < whole.hostPresets.size(); ++i) {
        const PresetView& a = again.hostPresets[i];
        const PresetView& w = whole.hostPresets[i];
        // One expectation covers all these fields, so a failure names the preset by its position
        // but not the field that differs.
        EXPECT_TRUE(a.name == w.name && a.category == w.category && a.id == w.id && a.extension == w.extension &&
                    a.description == w.description && a.rank == w.rank && a.streamFlags == w.streamFlags)
            << context << " preset " << i;
        EXPECT_TRUE(sameItems(a.container, w.container) && sameItems(a.audio, w.audio) && sameItems(a.video, w.video))
            << context << " preset " << i;
    }
}

}  // namespace Varnix::Inspection
