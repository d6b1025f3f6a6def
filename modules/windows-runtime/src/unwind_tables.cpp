// The DLL's DWARF unwind tables, registered with the unwinder linked into the DLL.
//
// A 32-bit MinGW DLL that links libgcc statically catches its exceptions with
// libgcc's own unwinder, which finds a frame's unwind record only in the tables
// registered with it. GCC's start-up code (crtbegin.o) registers the DLL's
// tables when the DLL is initialised, but with the shared libgcc_s_dw2-1.dll
// instead whenever that DLL is already in the process (as in a host built
// without -static): the DLL's own unwinder then knows no table, and the first
// exception thrown inside the DLL, even one caught there, ends the host's
// process. This registers the tables with the DLL's own unwinder as well in
// that case, and takes them back when the DLL is unloaded.
#if defined(_WIN32) && defined(__GNUC__) && defined(__i386__)

#include <windows.h>


#include "windows_runtime/unwind_registration.h"

extern "C" {
void __register_frame_info(const void* begin, void* object);
void* __deregister_frame_info(const void* begin);
void* _Unwind_Find_FDE(void* pc, void* bases);
extern IMAGE_DOS_HEADER __ImageBase;
}

namespace {

const char kSharedLibgcc[] = "libgcc_s_dw2-1.dll";

// The section of this module that holds `address`, as [begin, end), or nulls.
struct Span {
    const unsigned char* begin = nullptr;
    const unsigned char* end = nullptr;
};

Span sectionHolding(const void* address) {
    const auto* base = reinterpret_cast<const unsigned char*>(&__ImageBase);
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + __ImageBase.e_lfanew);
    const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(headers);
    const auto* target = static_cast<const unsigned char*>(address);
    for (WORD index = 0; index < headers->FileHeader.NumberOfSections; ++index, ++section) {
        const unsigned char* begin = base + section->VirtualAddress;
        const unsigned char* end = begin + section->Misc.VirtualSize;
        if (target >= begin && target < end) return {begin, end};
    }
    return {};
}

class UnwindTables {
public:
    UnwindTables() noexcept {
        HMODULE shared = GetModuleHandleA(kSharedLibgcc);
        if (!shared) return;  // crtbegin.o registered the tables with our own unwinder
        // The shared unwinder holds our tables: one of our records, found through
        // it, shows which section they are in.
        using FindFde = void* (*)(void*, void*);
        const auto find = reinterpret_cast<FindFde>(reinterpret_cast<void (*)()>(
            GetProcAddress(shared, "_Unwind_Find_FDE")));
        if (!find) return;
        void* bases[3] = {};
        const void* record = find(reinterpret_cast<void*>(&UnwindTables::here), bases);
        const Span tables = sectionHolding(record);
        if (!tables.begin) return;
        begin = tables.begin;
        __register_frame_info(begin, &registration);
    }
    ~UnwindTables() {
        if (begin) __deregister_frame_info(begin);
    }
    UnwindTables(const UnwindTables&) = delete;
    UnwindTables& operator=(const UnwindTables&) = delete;

private:
    static void here() noexcept {}

    const unsigned char* begin = nullptr;
    Varnix::UnwindRegistration registration = {};
};

const UnwindTables unwindTables;

}  // namespace

#endif
