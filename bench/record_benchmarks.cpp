// What one warning record costs, and its parts, one record an iteration:
//
//   record_cost/warning_record/1  the library's way of writing one (log_record.h): the
//                                 logger from the cost-free host, its level, the builder
//                                 with the library's module and file texts, the warning's
//                                 two pieces, the record sent and the references given back
//   record_cost/string_stream/1   the builder's base alone: a std::ostringstream made, the
//                                 same two pieces put in, its text copied out, all ended
//   record_cost/heap_block/1      one block of the file text's size from the C++ heap and
//                                 back (the builder takes three: the file text, the text's
//                                 growth and its copy)
//
// The warning shapes' distance from the combined floor is these records (see
// docs/performance.md); the kinds are named so that summarize.py leaves them out.
#include <benchmark/benchmark.h>

#include <new>
#include <sstream>
#include <string>
#include <string_view>

#include "varnix/kestrin/log_msg.h"
#include "varnix/kestrin/logger.h"
#include "varnix/kestrin/object_ptr.h"
#include "varnix/kestrin/services.h"

namespace VarnixBench {
namespace {

// As long as the path the library's records carry (modules/varnix/src/varnix.cpp).
constexpr const char* kRecordFile = "modules/varnix/src/varnix.cpp";
constexpr std::string_view kUnknownName = "hevc";

void warningRecord(benchmark::State& state) {
    for (auto _ : state) {
        Kestrin::CObjectPtr<Kestrin::ILogger> logger;
        if (createLogger(logger.put()) != 0 || !logger) {
            state.SkipWithError("the cost-free host gave no logger");
            return;
        }
        if (logger->getLevel() >= Kestrin::LOG_WARNING)
            Kestrin::CLogMsgMultibyte(logger.get(), Kestrin::LOG_WARNING, "Varnix", kRecordFile, 66)
                << "Can't parse codec, str " << kUnknownName;
    }
}

void stringStream(benchmark::State& state) {
    for (auto _ : state) {
        std::ostringstream stream(std::ios_base::out);
        stream << "Can't parse codec, str " << kUnknownName;
        const std::string text = stream.str();
        benchmark::DoNotOptimize(text.data());
    }
}

void heapBlock(benchmark::State& state) {
    for (auto _ : state) {
        void* block = ::operator new(std::string_view(kRecordFile).size() + 1);
        benchmark::DoNotOptimize(block);
        ::operator delete(block);
    }
}

BENCHMARK(warningRecord)->Name("record_cost/warning_record/1");
BENCHMARK(stringStream)->Name("record_cost/string_stream/1");
BENCHMARK(heapBlock)->Name("record_cost/heap_block/1");

}  // namespace
}  // namespace VarnixBench
