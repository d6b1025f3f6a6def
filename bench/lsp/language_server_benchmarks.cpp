// The language server with a collection of N presets open, against the library:
//
//   library_load/N           the built library's loadPresetCollection of the same text
//                            from a file, through the stand-in Kestrin, as a host loads it
//   inspect_document/N       the inspector's core alone on the same text: the part of
//                            the next line that is not the server's own
//   change_to_diagnostics/N  one keystroke (an incremental change inside the name of
//                            the middle preset), the check of the new text and the
//                            diagnostics serialised as the client receives them
//   hover_after_change/N     the keystroke, then a hover on a value of the same preset:
//                            the check and the values the host gets there
//   symbols_after_change/N   the keystroke, then documentSymbol: the check and the outline
//   .../whole/N              the same three with every check a whole one (the server
//                            before it kept presets), to compare with
//   breaking_change/N        a '<' typed into the name and deleted again, in turns: the
//                            XML is broken, then repaired, and both are checked whole
//   completion_at_end/N      completion after a '<' typed in the last preset's last
//                            Stream: the scan of the text before the cursor and the items
//   fix_all/N                source.fixAll on a document of N presets, each with a fix, and
//                            one more fix the self-check refuses: the fix engine's
//                            trials and the edit, as the client receives it
//   replace_all/N            one didChange with an edit in every preset's name (N edits,
//                            each before the one it follows, as an editor's "replace
//                            all" sends them), taken into the document's text
//   replace_all_forwards/N   the same edits each after the one it follows, in the
//                            positions of the text the ones before made
//   did_change/N             the keystroke of change_to_diagnostics taken into the
//                            document's text and its line index, nothing checked
//
// The second over the first is what an author waits for beyond what the host's own
// load costs; the target is at most 3. Time only: nothing here asserts a speed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/inspector_analyzer.h"
#include "features/completion.h"
#include "varnix_inspection/inspection.h"
#include "adversarial_documents.h"
#include "collection_files.h"
#include "collection_generator.h"
#include "server/language_server.h"
#include "standin_library.h"
#include "varnix/varnix.h"

namespace {

using namespace Varnix::LanguageServer;

const std::vector<std::size_t> kSizes = {1000, 20000};

class CountingSink : public MessageSink {
public:
    void send(const std::string& body) override {
        bytes += body.size();
        if (body.find("publishDiagnostics") != std::string::npos) ++published;
    }
    std::size_t bytes = 0;
    std::size_t published = 0;
};

std::string message(const nlohmann::json& body) { return body.dump(); }

void libraryLoad(benchmark::State& state, const std::string* path) {
    const VarnixBench::StandinLibrary library(VARNIX_LIBRARY_PATH);  // its records dropped, not printed
    for (auto _ : state) {
        Varnix::IPresetCollection* collection = nullptr;
        if (library.loadPresetCollection(path->c_str(), &collection) != Varnix::OK) {
            state.SkipWithError("the library did not load the collection");
            return;
        }
        collection->release();
    }
}

void inspectDocument(benchmark::State& state, std::size_t presets) {
    const std::string text = VarnixBench::generateCollection(presets);
    for (auto _ : state) benchmark::DoNotOptimize(Varnix::Inspection::inspectDocument(text));
}

// A change of one character in the name of the middle preset: the text stays a
// valid collection with the same findings, so every iteration does the same work.
// `breaking`: a '<' typed there instead, then deleted.
nlohmann::json keystroke(const std::string& text, std::int64_t version, bool breaking) {
    const std::size_t name = text.find("name=\"", text.size() / 2);
    const std::size_t line = static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<long>(name), '\n'));
    // Inside the value; before the attribute's name for a '<', which no value may hold.
    const std::size_t column = name - (text.rfind('\n', name) + 1) + (breaking ? 0 : 6);
    const nlohmann::json start = {{"line", line}, {"character", column}};
    const bool typed = version % 2 == 0;  // the first change is version 2
    const nlohmann::json end = {{"line", line}, {"character", column + (breaking && typed ? 0 : 1)}};
    const char* written = breaking ? (typed ? "<" : "") : (typed ? "X" : "Y");
    return {{"jsonrpc", "2.0"},
            {"method", "textDocument/didChange"},
            {"params",
             {{"textDocument", {{"uri", "file:///bench.xml"}, {"version", version}}},
              {"contentChanges", {{{"range", {{"start", start}, {"end", end}}}, {"text", written}}}}}}};
}

// A request on the document: a hover at the first value after the changed name,
// or the outline.
std::string request(const std::string& text, const char* method, std::int64_t id) {
    nlohmann::json params = {{"textDocument", {{"uri", "file:///bench.xml"}}}};
    if (std::string_view(method) == "textDocument/hover") {
        const std::size_t value = text.find("<Codec>", text.find("name=\"", text.size() / 2)) + 8;
        const std::size_t line = static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<long>(value), '\n'));
        params["position"] = {{"line", line}, {"character", value - (text.rfind('\n', value) + 1)}};
    }
    return message({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}});
}

// The server with the collection open and checked once.
class OpenCollection {
public:
    OpenCollection(std::size_t presets, bool keepPresets, bool breaking = false)
        : OpenCollection(VarnixBench::generateCollection(presets), keepPresets, breaking) {}
    OpenCollection(std::string collection, bool keepPresets, bool breaking)
        : analyzer(makeInspectorAnalyzer(keepPresets)), server(*analyzer, sink, serverOptions()), text(std::move(collection)) {
        server.receive(message({{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", {{"capabilities", nlohmann::json::object()}}}}));
        server.receive(message({{"jsonrpc", "2.0"},
                                {"method", "textDocument/didOpen"},
                                {"params", {{"textDocument", {{"uri", "file:///bench.xml"}, {"languageId", "xml"}, {"version", 1}, {"text", text}}}}}}));
        server.runDueCheck(Clock::now(), [] {});
        for (int i = 0; i < 2; ++i) changes.push_back(message(keystroke(text, ++version, breaking)));
    }
    void change() { server.receive(changes[next++ % 2]); }
    void runCheck() { server.runDueCheck(Clock::now() + std::chrono::hours(1), [] {}); }

    std::unique_ptr<DocumentAnalyzer> analyzer;
    CountingSink sink;
    LanguageServer server;
    std::string text;

private:
    static ServerOptions serverOptions() {
        ServerOptions options;
        options.debounce = std::chrono::milliseconds(0);
        return options;
    }
    std::int64_t version = 1;
    std::vector<std::string> changes;
    std::size_t next = 0;
};

void changeToDiagnostics(benchmark::State& state, std::size_t presets, bool keepPresets, bool breaking) {
    OpenCollection open(presets, keepPresets, breaking);
    for (auto _ : state) {
        state.PauseTiming();
        const std::size_t before = open.sink.published;
        state.ResumeTiming();
        open.change();
        open.runCheck();
        if (open.sink.published != before + 1) {
            state.SkipWithError("the change was not published");
            return;
        }
    }
    state.counters["presets"] = static_cast<double>(presets);
    state.counters["diagnostic_bytes"] = static_cast<double>(open.sink.bytes) / static_cast<double>(open.sink.published);
}

// A request right after a keystroke, before the debounce ran out: it waits for
// the check of the new text.
void requestAfterChange(benchmark::State& state, std::size_t presets, bool keepPresets, const char* method) {
    OpenCollection open(presets, keepPresets);
    std::int64_t id = 1;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string asked = request(open.text, method, ++id);
        const std::size_t before = open.sink.bytes;
        state.ResumeTiming();
        open.change();
        open.server.receive(asked);
        if (open.sink.bytes == before) {
            state.SkipWithError("the request was not answered");
            return;
        }
    }
}

// The first letter of every preset's name written as `letter`, from the last to
// the first, or from the first to the last.
std::string replaceAll(const std::string& text, std::int64_t version, const char* letter, bool forwards) {
    std::vector<nlohmann::json> places;  // in the order of the text
    std::size_t line = 0, lineStart = 0, scanned = 0;
    for (std::size_t at = text.find("<Preset "); at != std::string::npos; at = text.find("<Preset ", at + 1)) {
        const std::size_t name = text.find("name=\"", at) + 6;
        for (; scanned < name; ++scanned) {
            if (text[scanned] == '\n') ++line, lineStart = scanned + 1;
        }
        places.push_back({{"line", line}, {"character", name - lineStart}});
    }
    if (!forwards) std::reverse(places.begin(), places.end());
    nlohmann::json edits = nlohmann::json::array();
    for (const nlohmann::json& place : places) {
        nlohmann::json end = place;
        end["character"] = place["character"].get<std::size_t>() + 1;
        edits.push_back({{"range", {{"start", place}, {"end", end}}}, {"text", letter}});
    }
    return message({{"jsonrpc", "2.0"},
                    {"method", "textDocument/didChange"},
                    {"params", {{"textDocument", {{"uri", "file:///bench.xml"}, {"version", version}}}, {"contentChanges", edits}}}});
}

void replaceAllChange(benchmark::State& state, std::size_t presets, bool forwards) {
    OpenCollection open(presets, true);
    const std::string changes[] = {replaceAll(open.text, 10, "X", forwards), replaceAll(open.text, 11, "Y", forwards)};
    std::size_t next = 0;
    for (auto _ : state) open.server.receive(changes[next++ % 2]);
    state.counters["edits"] = static_cast<double>(presets);
}

// The keystroke alone, as the thread that reads the input takes it.
void didChange(benchmark::State& state, std::size_t presets) {
    OpenCollection open(presets, true);
    for (auto _ : state) open.change();
    state.counters["presets"] = static_cast<double>(presets);
}

void fixAll(benchmark::State& state, std::size_t presets) {
    OpenCollection open(VarnixBench::adversarialDocument(VarnixBench::Adversary::OneRefusedFix, presets), true, false);
    const nlohmann::json whole = {{"start", {{"line", 0}, {"character", 0}}}, {"end", {{"line", 0}, {"character", 0}}}};
    std::int64_t id = 1;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string asked = message({{"jsonrpc", "2.0"},
                                           {"id", ++id},
                                           {"method", "textDocument/codeAction"},
                                           {"params",
                                            {{"textDocument", {{"uri", "file:///bench.xml"}}},
                                             {"range", whole},
                                             {"context", {{"diagnostics", nlohmann::json::array()}, {"only", {"source.fixAll"}}}}}}});
        const std::size_t before = open.sink.bytes;
        state.ResumeTiming();
        open.server.receive(asked);
        if (open.sink.bytes - before < presets) {
            state.SkipWithError("no fix-all edit was sent");
            return;
        }
    }
    state.counters["fixes"] = static_cast<double>(presets);
}

void completionAtEnd(benchmark::State& state, std::size_t presets) {
    std::string text = VarnixBench::generateCollection(presets);
    const std::size_t stream = text.rfind("<Stream");
    if (stream == std::string::npos) {
        state.SkipWithError("the collection has no Stream");
        return;
    }
    const std::size_t cursor = text.find('>', stream) + 1;
    text.insert(cursor, "<");
    OpenDocument document;
    document.replaceText(std::move(text));
    const Position at = TextPositions(document.text, document.lines, PositionEncoding::utf16).positionOf(cursor + 1);
    std::size_t items = 0;
    for (auto _ : state) {
        const nlohmann::json list = completionAt(document, at, PositionEncoding::utf16, true);
        items = list["items"].size();
    }
    if (items == 0) state.SkipWithError("nothing was offered");
    state.counters["items"] = static_cast<double>(items);
}

int run(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    const VarnixBench::CollectionFiles files(kSizes);
    for (std::size_t presets : kSizes) {
        const std::string size = "/" + std::to_string(presets);
        benchmark::RegisterBenchmark(("library_load" + size).c_str(), libraryLoad, &files.pathFor(presets))->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("inspect_document" + size).c_str(), inspectDocument, presets)->Unit(benchmark::kMillisecond);
        for (const bool keep : {true, false}) {
            const std::string way = keep ? "" : "/whole";
            benchmark::RegisterBenchmark(("change_to_diagnostics" + way + size).c_str(), changeToDiagnostics, presets, keep,
                                         false)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("hover_after_change" + way + size).c_str(), requestAfterChange, presets, keep,
                                         "textDocument/hover")
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("symbols_after_change" + way + size).c_str(), requestAfterChange, presets, keep,
                                         "textDocument/documentSymbol")
                ->Unit(benchmark::kMillisecond);
        }
        benchmark::RegisterBenchmark(("breaking_change" + size).c_str(), changeToDiagnostics, presets, true, true)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("completion_at_end" + size).c_str(), completionAtEnd, presets)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("replace_all" + size).c_str(), replaceAllChange, presets, false)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("replace_all_forwards" + size).c_str(), replaceAllChange, presets, true)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("did_change" + size).c_str(), didChange, presets)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("fix_all" + size).c_str(), fixAll, presets)->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "varnix_bench_language_server: %s\n", error.what());
        return 1;
    }
}
