// A record of what a load gives the host, call by call: while a HostRecording is
// alive, the benchmark's host (free_host.cpp) hands out dictionaries, items and
// loggers that write every call into it (reference counts only as the moment an
// object is freed, which the host observes; the file and line of a log record are
// left out, since each loader names its own source). The contract floor is
// checked against the library with it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "varnix/kestrin/dictionary.h"
#include "varnix/kestrin/logger.h"

namespace VarnixBench {

class HostRecording {
public:
    HostRecording();  // one at a time
    ~HostRecording();
    HostRecording(const HostRecording&) = delete;
    HostRecording& operator=(const HostRecording&) = delete;

    void note(std::string event) { calls.push_back(std::move(event)); }
    const std::vector<std::string>& events() const noexcept { return calls; }
    // Objects handed out and not yet freed.
    std::size_t alive() const noexcept { return live; }

    // What createDictionary and createLogger hand out while recording.
    Kestrin::IDictionary* newDictionary();
    Kestrin::ILogger* newLogger();
    Kestrin::IDictionaryItem* newItem(std::size_t dictionary, const char* key, Kestrin::ItemType type);

    void objectFreed(const std::string& name);

private:
    std::vector<std::string> calls;
    std::size_t live = 0;
    std::size_t made = 0;
};

// The recording in force, or null.
HostRecording* activeHostRecording() noexcept;

}  // namespace VarnixBench
