// The two functions that kestrin.dll (libkestrin.so) exports and Varnix imports.
// Each takes the address of an object pointer, which the caller sets to null
// first, and returns 0 for success with one reference for the caller.
#pragma once

#if defined(VARNIX_KESTRIN_SDK_HEADERS)
// The host's own Kestrin SDK declares these (VARNIX_KESTRIN_SDK_HEADERS in the
// host guide).
#include <kestrin/services.h>
#else

#include <cstdint>

#include "varnix/kestrin/dictionary.h"
#include "varnix/kestrin/logger.h"
#include "varnix/kestrin/platform.h"

extern "C" {
int32_t KESTRIN_CDECL createLogger(Kestrin::ILogger** out);
int32_t KESTRIN_CDECL createDictionary(Kestrin::IDictionary** out);
}

#endif  // VARNIX_KESTRIN_SDK_HEADERS
