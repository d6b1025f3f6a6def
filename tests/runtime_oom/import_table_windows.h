// Replaces entries of a loaded module's import address table: its calls of the
// named msvcrt.dll functions go to the replacements from then on.
#pragma once

#include <windows.h>

#include <string>

namespace ImportTable {

struct Replacement {
    const char* name;   // the function msvcrt.dll exports
    void* replacement;
    void** original;    // receives the address the entry held
    bool required;      // false: the module may not import it (runtimes differ)
};

// True when every function the module imports from msvcrt.dll among the named
// ones was replaced and every required one was among them; otherwise false with
// a reason in `error`.
template <std::size_t N>
bool replaceRuntimeImports(HMODULE module, Replacement (&replacements)[N], std::string& error);

bool replaceRuntimeImports(HMODULE module, Replacement* replacements, std::size_t count, std::string& error);

template <std::size_t N>
bool replaceRuntimeImports(HMODULE module, Replacement (&replacements)[N], std::string& error) {
    return replaceRuntimeImports(module, replacements, N, error);
}

}  // namespace ImportTable
