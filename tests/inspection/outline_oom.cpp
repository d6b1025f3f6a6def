// The outline and findings when memory runs out at every allocation in turn:
// for n = 1, 2, ... the n-th allocation of an inspection fails (only that one, or
// that one and every later one). The inspection either throws std::bad_alloc, or
// gives the outline a full walk gives, or, when the load stopped part way, none at
// all with load-failed: never the part of the document the load reached. Such a
// load's other findings are those a full walk gives too, never one that counts
// the presets reached.
// Its own binary: it replaces the global operator new and delete.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "failing_allocator.h"
#include "varnix_inspection/inspection.h"

namespace Varnix::Inspection {
namespace {

using FailingAllocator::Failure;

constexpr uint64_t kMostSteps = 100000;  // a sweep this long means the inspection never stops allocating

const char* const kCollection =
    "<PresetCollection version=\"1\" defaultPreset=\"2\">\n"
    "  <Preset name=\"Zero\" rank=\"1k\"/>\n"
    "  <Preset name=\"First\" rank=\"1\"><Stream type=\"audio\"><Bitrate>128000</Bitrate></Stream></Preset>\n"
    "  <Preset name=\"Second\" rank=\"2\"><Stream type=\"video\"><Width>640</Width></Stream></Preset>\n"
    "  <Preset name=\"Third\" rank=\"3\"><Container><MediaFormat>mp4</MediaFormat></Container></Preset>\n"
    "</PresetCollection>\n";

bool sameOutline(const std::vector<PresetOutline>& a, const std::vector<PresetOutline>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const PresetOutline& x, const PresetOutline& y) {
        return x.name == y.name && x.index == y.index && x.range.begin == y.range.begin &&
               x.range.end == y.range.end && x.nameRange.begin == y.nameRange.begin &&
               x.nameRange.end == y.nameRange.end;
    });
}

bool sameFinding(const Finding& a, const Finding& b) {
    return a.check == b.check && a.message == b.message && a.range.begin == b.range.begin &&
           a.range.end == b.range.end;
}

// The findings of `inspection` that a full walk does not give, besides load-failed.
std::string findingsNotIn(const Inspection& inspection, const Inspection& full) {
    std::string extra;
    for (const Finding& finding : inspection.findings) {
        if (finding.check == CheckId::loadFailed) continue;
        const auto same = [&](const Finding& each) { return sameFinding(each, finding); };
        if (std::none_of(full.findings.begin(), full.findings.end(), same)) extra += finding.message + "\n";
    }
    return extra;
}

bool hasFinding(const Inspection& inspection, const std::string& check) {
    return std::any_of(inspection.findings.begin(), inspection.findings.end(),
                       [&](const Finding& finding) { return checkName(finding.check) == check; });
}

TEST(OutlineOutOfMemory, IsTheFullOneOrNone) {
    const Inspection unarmed = inspectDocument(kCollection);  // also warms up what the runtime caches
    ASSERT_TRUE(unarmed.loaded());
    ASSERT_EQ(unarmed.presets.size(), 4u);
    ASSERT_FALSE(hasFinding(unarmed, "default-preset"));
    ASSERT_TRUE(hasFinding(unarmed, "partial-number")) << "the fixture's finding true of the text whatever the memory";
    for (const Failure failure : {Failure::Once, Failure::FromThenOn}) {
        int failedLoads = 0;
        for (uint64_t n = 1;; ++n) {
            ASSERT_LE(n, kMostSteps) << "the inspection still allocated after " << kMostSteps << " allocations";
            SCOPED_TRACE("failing allocation " + std::to_string(n) +
                         (failure == Failure::Once ? " only" : " and every later one"));
            FailingAllocator::arm(n, failure);
            try {
                const Inspection inspection = inspectDocument(kCollection);
                const bool hit = FailingAllocator::disarm();
                if (inspection.loaded()) {
                    EXPECT_TRUE(sameOutline(inspection.presets, unarmed.presets)) << "a partial outline";
                } else {
                    // Memory running out in the parser leaves nothing to outline.
                    EXPECT_TRUE(inspection.presets.empty()) << inspection.presets.size() << " of 4 presets outlined";
                    EXPECT_EQ(findingsNotIn(inspection, unarmed), "");
                    // The document is well-formed: running out, in the parser too, is
                    // load-failed, never malformed-xml.
                    if (inspection.parsed) ++failedLoads;
                    EXPECT_TRUE(hasFinding(inspection, "load-failed"));
                    EXPECT_FALSE(hasFinding(inspection, "malformed-xml"));
                }
                if (!hit) break;
            } catch (const std::bad_alloc&) {
                FailingAllocator::disarm();
            }
            if (HasFailure()) return;
        }
        // The sweep reached loads that stop part way after the parser, which the fault is about.
        if (failure == Failure::Once) {
            EXPECT_GT(failedLoads, 0);
        }
    }
}

}  // namespace
}  // namespace Varnix::Inspection
