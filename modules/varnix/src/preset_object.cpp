/*
 * Builds a preset around an inline record and three host dictionaries; the record is reached by
 * direct pointer or overwritten whole, while the dictionary getters share one helper that rejects
 * a null destination.
 */
#include "preset_object.h"

#include <cstring>

#include "varnix/kestrin/services.h"

namespace Varnix {
namespace {

Result handOut(const Kestrin::CObjectPtr<Kestrin::IDictionary>& held, Kestrin::IDictionary** out) noexcept {
    if (!out) return INVALID_ARGUMENT;
    held.copyTo(out);
    return OK;
}

}  // namespace

CPreset::CPreset() : CPreset(RecordWrittenByLoader{}) {
    // The delegated constructor leaves the record unwritten, so every byte is cleared here,
    // padding included.
    std::memset(&data, 0, sizeof data);
}

CPreset::CPreset(RecordWrittenByLoader) {
    // The results are not looked at: a call that stores nothing leaves its holder empty.
    createDictionary(audioParams.put());
    createDictionary(videoParams.put());
    createDictionary(containerParams.put());
}

int32_t CPreset::addRef() noexcept {
    return CObject::addRef();
}

int32_t CPreset::release() noexcept {
    return CObject::release();
}

PresetData* CPreset::getData() noexcept {
    return &data;
}

void CPreset::setData(const PresetData* source) noexcept {
    // A null source leaves the record as it was; the dictionaries are not touched either way.
    if (source) std::memcpy(&data, source, sizeof data);
}

Result CPreset::getContainerParams(Kestrin::IDictionary** out) noexcept {
    return handOut(containerParams, out);
}

Result CPreset::getAudioParams(Kestrin::IDictionary** out) noexcept {
    return handOut(audioParams, out);
}

Result CPreset::getVideoParams(Kestrin::IDictionary** out) noexcept {
    return handOut(videoParams, out);
}

}  // namespace Varnix
