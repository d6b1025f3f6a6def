// A host whose services cost nothing: createLogger and createDictionary hand out
// shared static objects whose reference counts, items and logger accept every
// call and keep nothing. Linked into benchmark binaries in place of the stand-in
// Kestrin library, so that a measured load is the library's own work only. While
// a HostRecording (host_recording.h) is alive, they hand out its recorded objects
// instead: one relaxed load a call, as the measured loads pay it.
#pragma once

#include <cstdint>

namespace VarnixBench {

// The free logger's level: 4 (the default) takes warnings, so the library builds
// their records; 3 takes errors only, so a warning costs the logger's calls and
// no record (--no-warning-records: what the records of a shape cost).
void setFreeLoggerLevel(int32_t level) noexcept;

}  // namespace VarnixBench
