// What the DLL's runtime took from the process's heap and keeps until the
// process ends, given back when the DLL is unloaded: the emergency pool that
// exceptions are allocated from when malloc fails (libstdc++ frees it only in
// __freeres, which memory checkers call at exit). Its destructor runs when the
// DLL is detached, after every other static object of the DLL is gone, since it
// is constructed first (init_priority).
namespace __gnu_cxx {
void __freeres() noexcept;
}

namespace {

struct RuntimeHeapRelease {
    RuntimeHeapRelease() noexcept = default;
    ~RuntimeHeapRelease() { __gnu_cxx::__freeres(); }
};

RuntimeHeapRelease runtimeHeapRelease __attribute__((init_priority(101)));

}  // namespace
