// The stand-in Kestrin library: a real logger and real dictionaries, for running
// Varnix outside the host application. Besides createLogger and createDictionary
// it exports the functions below, with which tools and tests set the log level,
// capture records and read back what a dictionary holds. They accept only objects
// that this library made.
#pragma once

#include <cstdint>

#include "varnix/kestrin/dictionary.h"
#include "varnix/kestrin/platform.h"

extern "C" {

// Records with a severity above this level are dropped. Default 4 (warnings and errors).
void KESTRIN_CDECL kestrinSetLogLevel(int32_t level);
int32_t KESTRIN_CDECL kestrinGetLogLevel();

// Receives each record the loggers accept instead of stderr; null restores stderr.
// Called on the writing thread; module may be null; texts are valid only during the call.
// What the sink throws leaves the logger's write, as from a host's own logger (tests
// use it to show what a throwing logger does; a program's sink should not throw).
typedef void(KESTRIN_CDECL* KestrinLogSink)(void* context, int32_t severity, const char* module, const char* text,
                                            const char* file, int32_t line);
void KESTRIN_CDECL kestrinSetLogSink(KestrinLogSink sink, void* context);

// One item of a dictionary, in insertion order. The pointers stay valid until the
// dictionary or the item changes or goes away.
struct KestrinItemView {
    const char* key;
    int32_t type;  // Kestrin::ItemType
    const void* bytes;
    uint32_t length;
};

int32_t KESTRIN_CDECL kestrinDictionaryItemCount(Kestrin::IDictionary* dictionary);
// 0 and *view filled for index < count; 1 otherwise.
int32_t KESTRIN_CDECL kestrinDictionaryItemAt(Kestrin::IDictionary* dictionary, uint32_t index,
                                               KestrinItemView* view);

// Loggers, dictionaries and items of this library that are alive now.
int32_t KESTRIN_CDECL kestrinLiveObjectCount();
}
