// A program's runtime is warmed up before main, while memory is there (see
// windows_runtime/runtime_warmup.h).
#include "windows_runtime/runtime_warmup.h"

namespace {

struct WarmUpAtStart {
    WarmUpAtStart() noexcept { Varnix::warmUpRuntime(); }
};

const WarmUpAtStart warmUpAtStart;

}  // namespace
