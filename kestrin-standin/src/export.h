// Makes the library's exports visible in the shared object, which hides everything else.
#pragma once

#if defined(__GNUC__) && !defined(_WIN32)
#define KESTRIN_STANDIN_EXPORT __attribute__((visibility("default")))
#else
#define KESTRIN_STANDIN_EXPORT
#endif
