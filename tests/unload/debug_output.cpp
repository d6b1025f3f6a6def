/*
 * Catches the exception that OutputDebugString raises, copies its text into a list and lets the
 * program continue. The list is shared by the whole process and emptied by each new capture, so
 * only one should be alive at a time; the lock covers writers on other threads.
 */
#include "debug_output.h"

#include <windows.h>

#include <mutex>

namespace {

std::mutex linesLock;
std::vector<std::string> captured;

LONG CALLBACK keepDebugLine(EXCEPTION_POINTERS* exception) {
    const EXCEPTION_RECORD* record = exception->ExceptionRecord;
    if (record->ExceptionCode != DBG_PRINTEXCEPTION_C || record->NumberParameters < 2) {
        return EXCEPTION_CONTINUE_SEARCH;
    }
    const auto* text = reinterpret_cast<const char*>(record->ExceptionInformation[1]);
    const std::size_t length = static_cast<std::size_t>(record->ExceptionInformation[0]);
    const std::lock_guard<std::mutex> lock(linesLock);
    // The reported length counts the terminating null, so "ab" arrives as 3 and is stored as 2.
    captured.emplace_back(text, length > 0 && text[length - 1] == '\0' ? length - 1 : length);
    return EXCEPTION_CONTINUE_EXECUTION;
}

}  // namespace

DebugOutputCapture::DebugOutputCapture() : handler(AddVectoredExceptionHandler(1, &keepDebugLine)) {
    const std::lock_guard<std::mutex> lock(linesLock);
    captured.clear();
}

DebugOutputCapture::~DebugOutputCapture() {
    RemoveVectoredExceptionHandler(handler);
}

std::vector<std::string> DebugOutputCapture::lines() const {
    const std::lock_guard<std::mutex> lock(linesLock);
    return captured;
}
