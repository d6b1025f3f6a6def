// The heap the language server holds for one generated collection of N presets
// (20,000 unless told), every byte counted by operator new and delete: after
// the collection is opened and checked, and after a keystroke in a preset is
// taken in and checked. Prints one JSON line; asserts nothing.
//
//   varnix_bench_language_server_memory [PRESETS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "analysis/inspector_analyzer.h"
#include "collection_generator.h"
#include "heap_meter.h"
#include "server/language_server.h"

namespace {

using namespace Varnix::LanguageServer;

class DroppingSink : public MessageSink {
public:
    void send(const std::string& /*body*/) override {}
};

std::string didOpen(const std::string& text) {
    return nlohmann::json{{"jsonrpc", "2.0"},
                          {"method", "textDocument/didOpen"},
                          {"params", {{"textDocument", {{"uri", "file:///memory.xml"}, {"languageId", "xml"}, {"version", 1}, {"text", text}}}}}}
        .dump();
}

// One character of the middle preset's name written again.
std::string keystroke(const std::string& text) {
    const std::size_t name = text.find("name=\"", text.size() / 2) + 6;
    std::size_t line = 0, lineStart = 0;
    for (std::size_t at = 0; at < name; ++at) {
        if (text[at] == '\n') ++line, lineStart = at + 1;
    }
    const nlohmann::json start = {{"line", line}, {"character", name - lineStart}};
    const nlohmann::json end = {{"line", line}, {"character", name - lineStart + 1}};
    return nlohmann::json{{"jsonrpc", "2.0"},
                          {"method", "textDocument/didChange"},
                          {"params",
                           {{"textDocument", {{"uri", "file:///memory.xml"}, {"version", 2}}},
                            {"contentChanges", {{{"range", {{"start", start}, {"end", end}}}, {"text", "Z"}}}}}}}
        .dump();
}

int run(std::size_t presets) {
    VarnixBench::meterPugixml();
    const std::string text = VarnixBench::generateCollection(presets);
    const std::unique_ptr<DocumentAnalyzer> analyzer = makeInspectorAnalyzer(true);
    DroppingSink sink;
    ServerOptions options;
    options.debounce = std::chrono::milliseconds(0);
    LanguageServer server(*analyzer, sink, options);
    server.receive(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}})");
    const std::size_t before = VarnixBench::heapBytesInUse();
    server.receive(didOpen(text));
    server.runDueCheck(Clock::now(), [] {});
    const std::size_t opened = VarnixBench::heapBytesInUse() - before;
    server.receive(keystroke(text));
    server.runDueCheck(Clock::now() + std::chrono::hours(1), [] {});
    const std::size_t changed = VarnixBench::heapBytesInUse() - before;
    std::printf("{\"presets\": %zu, \"text_bytes\": %zu, \"opened_and_checked_bytes\": %zu, \"after_a_keystroke_bytes\": %zu}\n",
                presets, text.size(), opened, changed);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc > 1 ? static_cast<std::size_t>(std::strtoul(argv[1], nullptr, 10)) : 20000);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "varnix_bench_language_server_memory: %s\n", error.what());
        return 1;
    }
}
