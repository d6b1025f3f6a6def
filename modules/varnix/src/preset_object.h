// CPreset: the library's preset object. Its record lives inside the object and
// its three dictionaries come from the host's createDictionary.
#pragma once

#include "varnix/kestrin/dictionary.h"
#include "varnix/kestrin/counted_object.h"
#include "varnix/kestrin/object_ptr.h"
#include "live_objects.h"
#include "varnix/preset.h"

namespace pugi {
class xml_node;
}

namespace Varnix {

class CPresetCollection;
// The loader's step that turns one preset node into a preset of the collection
// (collection_walk.h), for either way of walking (load_walk.h).
template <class Walk>
void readPreset(const pugi::xml_node& node, CPresetCollection& collection, Walk& walk);

class CPreset final : public IPreset, public Kestrin::CObject {
public:
    // Asks the host for the audio, video and container dictionaries, in that order;
    // a dictionary the host does not give stays empty. The record starts zeroed.
    CPreset();

    // As above, but leaves the record unwritten: for the loader, which writes every
    // byte of it in place before anyone can see the preset, so the record's memory
    // is written once instead of zeroed, assembled elsewhere and copied in. Only the
    // loader can make the key, so no other code can obtain an unwritten record.
    class RecordWrittenByLoader {
        RecordWrittenByLoader() noexcept {}
        friend class CPreset;
        template <class Walk>
        friend void readPreset(const pugi::xml_node& node, CPresetCollection& collection, Walk& walk);
    };
    explicit CPreset(RecordWrittenByLoader);

    // The three dictionaries without a new reference, for the loader, which holds
    // the preset while it fills them (a getter's reference would only be given back).
    struct Dictionaries {
        Kestrin::IDictionary* container;
        Kestrin::IDictionary* audio;
        Kestrin::IDictionary* video;
    };
    Dictionaries dictionaries() const noexcept { return {containerParams.get(), audioParams.get(), videoParams.get()}; }

    int32_t addRef() noexcept override;
    int32_t release() noexcept override;
    PresetData* getData() noexcept override;
    void setData(const PresetData* source) noexcept override;
    Result getContainerParams(Kestrin::IDictionary** out) noexcept override;
    Result getAudioParams(Kestrin::IDictionary** out) noexcept override;
    Result getVideoParams(Kestrin::IDictionary** out) noexcept override;

private:
    ~CPreset() override = default;  // releases video, audio, then container (reverse of declaration)

    Kestrin::CObjectPtr<Kestrin::IDictionary> containerParams;
    Kestrin::CObjectPtr<Kestrin::IDictionary> audioParams;
    Kestrin::CObjectPtr<Kestrin::IDictionary> videoParams;
    PresetData data;
    [[no_unique_address]] [[maybe_unused]] LiveObject live;  // counts only on Windows
};

}  // namespace Varnix
