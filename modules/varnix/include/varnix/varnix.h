// The three functions that varnix.dll (libvarnix.so) exports, by plain names, cdecl.
#pragma once

#include "varnix/kestrin/platform.h"
#include "varnix/preset.h"
#include "varnix/preset_collection.h"
#include "varnix/records.h"
#include "varnix/result.h"

extern "C" {

// A new empty preset with its three dictionaries; the caller owns its one reference.
// INVALID_ARGUMENT (nothing created) when out is null; FAILED when memory ran out.
Varnix::Result KESTRIN_CDECL createPreset(Varnix::IPreset** out);

// Loads the preset collection document at `path`. OK: *out (if out is not null)
// receives the collection with one reference for the caller. FAILED: the document
// could not be loaded; *out is not written and the reason went to the host's logger.
Varnix::Result KESTRIN_CDECL loadPresetCollection(const char* path, Varnix::IPresetCollection** out);

// Not available: always NOT_IMPLEMENTED. It reads none of its arguments.
Varnix::Result KESTRIN_CDECL savePresetCollection(...);

// Function-pointer types for hosts that load the library at run time.
typedef Varnix::Result(KESTRIN_CDECL* CreatePresetFn)(Varnix::IPreset**);
typedef Varnix::Result(KESTRIN_CDECL* LoadPresetCollectionFn)(const char*, Varnix::IPresetCollection**);
typedef Varnix::Result(KESTRIN_CDECL* SavePresetCollectionFn)(...);
}
