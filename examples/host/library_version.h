// Which Varnix library the host runs with: the version of the headers it was
// built with, and on Windows the version resource of the varnix.dll the process
// actually loaded (found through the module handle, so the file is the one in
// use, wherever the DLL search found it). No export of the library is needed.
#pragma once

#include <cstdio>

void printLibraryVersion(std::FILE* out);
