/* The floor of LoadLibrary for library_load.cpp: a DLL with MinGW's C start-up
   code and nothing else. */
__declspec(dllexport) int varnixBenchEmpty(void);
__declspec(dllexport) int varnixBenchEmpty(void) { return 0; }
