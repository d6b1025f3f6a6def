// Calling-convention and export macros shared by the Kestrin and Varnix headers.
// Only standard C++ plus the Windows calling-convention keyword, so the headers
// compile with any compiler a host may use.
#pragma once

#if defined(VARNIX_KESTRIN_SDK_HEADERS)
// The host's own Kestrin SDK declares these (VARNIX_KESTRIN_SDK_HEADERS in the
// host guide).
#include <kestrin/platform.h>
#ifndef KESTRIN_CDECL
#if defined(_WIN32)
#define KESTRIN_CDECL __cdecl
#else
#define KESTRIN_CDECL
#endif
#endif
#else

#if defined(_WIN32)
#define KESTRIN_CDECL __cdecl
#else
#define KESTRIN_CDECL
#endif

#endif  // VARNIX_KESTRIN_SDK_HEADERS
