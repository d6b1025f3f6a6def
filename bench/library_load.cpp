// What LoadLibrary and FreeLibrary of varnix.dll cost a host (Windows build,
// under Wine), with kestrin.dll already loaded (a host has its own), against the
// floor: a DLL with MinGW's C start-up code only. varnix.dll runs none of its C++
// runtime when attached (modules/windows-runtime): what it costs above the floor
// is the loader's work on a larger image.
#include <benchmark/benchmark.h>

#include <windows.h>

#include <string>

namespace {

std::string besideThisProgram(const char* name) {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string folder(path, length);
    return folder.substr(0, folder.find_last_of("\\/") + 1) + name;
}

void loadAndUnload(benchmark::State& state, const char* name) {
    const std::string path = besideThisProgram(name);
    for (auto _ : state) {
        HMODULE module = LoadLibraryA(path.c_str());
        if (!module) {
            state.SkipWithError(("cannot load " + path).c_str());
            return;
        }
        FreeLibrary(module);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Pinned for the whole run, as in a host.
    if (!LoadLibraryA(besideThisProgram("kestrin.dll").c_str())) return 2;
    benchmark::RegisterBenchmark("library_load/varnix.dll", loadAndUnload, "varnix.dll")->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("library_load/empty_dll", loadAndUnload, "varnix_bench_empty.dll")
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
