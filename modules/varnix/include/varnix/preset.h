// IPreset: one output profile, with its record and three parameter dictionaries.
#pragma once

#include "varnix/kestrin/dictionary.h"
#include "varnix/kestrin/object.h"
#include "varnix/records.h"
#include "varnix/result.h"

namespace Varnix {

// Operation table: addRef, release, getData, setData, getContainerParams,
// getAudioParams, getVideoParams. Hosts call these by position.
class IPreset : public Kestrin::IObject {
public:
    // The address of the preset's own record (not a copy), valid while the preset lives.
    virtual PresetData* getData() = 0;
    // Copies a whole record into the preset; a null source changes nothing.
    virtual void setData(const PresetData* source) = 0;
    // Each getter stores the same dictionary on every call, with a new reference
    // for the receiver, or null if the preset has none; they return OK. A null
    // `out` gives INVALID_ARGUMENT: nothing stored, no reference taken.
    virtual Result getContainerParams(Kestrin::IDictionary** out) = 0;
    virtual Result getAudioParams(Kestrin::IDictionary** out) = 0;
    virtual Result getVideoParams(Kestrin::IDictionary** out) = 0;

protected:
    ~IPreset() = default;
};

}  // namespace Varnix
