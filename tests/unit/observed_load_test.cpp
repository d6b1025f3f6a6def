// loadObserved against the exported loadPresetCollection: from the same bytes, the
// observed walk makes the same host calls, records and items, and answers the
// same, for the fuzz corpus, the inspector's fixtures and documents that fail.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "preset_readback.h"
#include "host_test.h"
#include "varnix/kestrin/object_ptr.h"
#include "recorded_items.h"
#include "varnix/varnix.h"
#include "varnix_observed/load_model.h"

using namespace Varnix;
using Kestrin::CObjectPtr;
using TestHost::host;

namespace {

// Everything a host can tell of one load: its answer, the calls made to the host
// in order, the records, and every preset's record and items.
struct LoadTrace {
    Result result = OK;
    std::vector<std::string> calls;
    std::vector<std::string> records;
    std::vector<std::string> presets;
};

std::string itemsText(Kestrin::IDictionary* dictionary) {
    std::string text;
    for (const ItemValue& item : recordedItems(dictionary)) {
        text += item.key + "=" + std::to_string(static_cast<int>(item.type)) + ":";
        if (item.bytes) text += std::string(item.bytes->begin(), item.bytes->end());
        text += ";";
    }
    return text;
}

LoadTrace traceOf(Result result, IPresetCollection* collection, bool callsCount) {
    LoadTrace trace;
    trace.result = result;
    if (callsCount) trace.calls = host().calls();
    for (const TestHost::LogRecord& record : host().records()) {
        trace.records.push_back(std::to_string(record.severity) + " " + record.file + ":" +
                                std::to_string(record.line) + " " + record.text);
    }
    if (!collection) return trace;
    const PresetCollectionData& header = *collection->getData();
    trace.presets.push_back(std::string(reinterpret_cast<const char*>(&header), sizeof header));
    for (const auto& preset : TestSupport::readBackPresets(*collection, itemsText)) {
        trace.presets.push_back(std::string(reinterpret_cast<const char*>(&preset.data), sizeof preset.data) +
                                preset.container + preset.audio + preset.video);
    }
    return trace;
}

// An observer that looks at everything it is told, so that every report is made.
class ReadingObserver final : public LoadObserver {
public:
    void valueRead(const ValueRead& value) override {
        seen += value.text.size() + value.pieceCount + value.valueCount;
    }
    void nodeSkipped(const pugi::xml_node& node, Skip, const pugi::xml_node&, NameList) override {
        seen += std::string(node.name()).size();
    }
    std::size_t seen = 0;
};

class ObservedLoadTest : public HostTest {
protected:
    // The host's view of the exported load of `bytes` and of the observed load of
    // the same bytes; host calls are compared only for loads that succeed, since
    // a failing observed load goes on walking (without storing) after the failure.
    void expectSameLoads(const std::string& bytes, const std::string& name) {
        const std::string path = "observed_load_test.xml";
        std::ofstream(path, std::ios::binary) << bytes;
        host().reset();
        CObjectPtr<IPresetCollection> exported;
        const Result exportedResult = loadPresetCollection(path.c_str(), exported.put());
        const LoadTrace expected = traceOf(exportedResult, exported.get(), exportedResult == OK);
        exported.reset();
        std::remove(path.c_str());

        host().reset();
        CObjectPtr<IPresetCollection> observed;
        ReadingObserver observer;
        const Result observedResult = loadObserved(bytes, path.c_str(), observed.put(), observer);
        const LoadTrace actual = traceOf(observedResult, observed.get(), exportedResult == OK);
        observed.reset();

        EXPECT_EQ(actual.result, expected.result) << name;
        EXPECT_EQ(actual.calls, expected.calls) << name;
        EXPECT_EQ(actual.records, expected.records) << name;
        EXPECT_EQ(actual.presets, expected.presets) << name;
    }

    void expectSameLoadsForFolder(const std::string& folder) {
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream file(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << file.rdbuf();
            expectSameLoads(bytes.str(), entry.path().filename().string());
            ++files;
        }
        EXPECT_GT(files, 0) << folder;
    }
};

TEST_F(ObservedLoadTest, MatchesTheExportedLoadOnTheFuzzCorpus) {
    expectSameLoadsForFolder(VARNIX_LOAD_CORPUS_DIR);
}

TEST_F(ObservedLoadTest, MatchesTheExportedLoadOnTheInspectorFixtures) {
    expectSameLoadsForFolder(VARNIX_INSPECT_FIXTURES_DIR);
}

TEST_F(ObservedLoadTest, MatchesTheExportedLoadOnDocumentsThatFailOrHideValues) {
    const std::vector<std::string> documents = {
        "<PresetCollection><Preset><Stream type='audio'><Codec>zz</Codec><Bitrate>x</Bitrate></Stream>"
        "<Stream type='audio'><Codec>yy</Codec></Stream></Preset><Preset/></PresetCollection>",
        "<PresetCollection><Preset><Stream type='video'><Width>1|</Width></Stream></Preset></PresetCollection>",
        "<PresetCollection><Preset><?Container x?><Container><MediaFormat>mp4</MediaFormat></Container>"
        "<Stream type='audio'><?Bitrate y?><Bitrate>128000</Bitrate></Stream></Preset></PresetCollection>",
        "<PresetCollection><Preset><Stream type='Audio'><Bitrate>x</Bitrate></Stream></Preset></PresetCollection>",
        "<?PresetCollection a?><PresetCollection version='1'><Preset/></PresetCollection>",
        "<PresetCollection><Preset",
        "",
    };
    for (std::size_t index = 0; index < documents.size(); ++index) {
        expectSameLoads(documents[index], "document " + std::to_string(index));
    }
}

}  // namespace
