// The lines a module writes with OutputDebugString while a capture is alive, as a
// debugger would show them (they reach the process as an exception first).
#pragma once

#include <string>
#include <vector>

class DebugOutputCapture {
public:
    DebugOutputCapture();
    ~DebugOutputCapture();
    DebugOutputCapture(const DebugOutputCapture&) = delete;
    DebugOutputCapture& operator=(const DebugOutputCapture&) = delete;

    std::vector<std::string> lines() const;

private:
    void* handler;
};
