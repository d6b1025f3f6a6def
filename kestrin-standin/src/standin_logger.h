// The stand-in logger: each accepted record becomes one line on stderr, or goes
// to the sink a program installed. The level is shared by all loggers.
#pragma once

#include "varnix/kestrin/logger.h"
#include "varnix/kestrin/counted_object.h"
#include "standin_live_objects.h"

namespace KestrinStandin {

class Logger final : public Kestrin::ILogger, public Kestrin::CObject, private LiveObject {
public:
    int32_t addRef() noexcept override { return CObject::addRef(); }
    int32_t release() noexcept override { return CObject::release(); }
    void reservedSlot2() noexcept override {}
    // What the sink throws passes on to the caller, as from a host's own logger.
    int32_t write(int32_t severity, const char* module, const char* text, const char* file,
                  int32_t line) override;
    void reservedSlot4() noexcept override {}
    void reservedSlot5() noexcept override {}
    void reservedSlot6() noexcept override {}
    void reservedSlot7() noexcept override {}
    int32_t getLevel() noexcept override;

private:
    ~Logger() override = default;
};

}  // namespace KestrinStandin
