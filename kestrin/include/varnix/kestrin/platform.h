// Calling-convention and export macros shared by the Kestrin and Varnix headers.
// Only standard C++ plus the Windows calling-convention keyword, so the headers
// compile with any compiler a host may use.
#pragma once

#if defined(_WIN32)
#define KESTRIN_CDECL __cdecl
#else
#define KESTRIN_CDECL
#endif
