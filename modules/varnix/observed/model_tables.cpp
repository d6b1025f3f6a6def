// The tables of the loader, as load_model.h hands them to tools.
#include "names.h"
#include "varnix_observed/load_model.h"

namespace Varnix {
namespace {

template <class Id, std::size_t N>
std::vector<std::string_view> namesOf(const NameEntry<Id> (&table)[N]) {
    std::vector<std::string_view> names;
    names.reserve(N);
    for (const auto& entry : table) names.emplace_back(entry.name);
    return names;
}

template <class Id, std::size_t N>
int32_t idOf(const NameEntry<Id> (&table)[N], std::string_view name) noexcept {
    for (const auto& entry : table) {
        if (name == entry.name) return entry.id;
    }
    return 0;
}

}  // namespace

const char* tableName(NameTable table, int32_t id) noexcept {
    return table == NameTable::Codec ? nameOfId(kCodecNames, id) : nameOfId(kMediaFormatNames, id);
}

std::vector<std::string_view> tableNames(NameTable table) {
    return table == NameTable::Codec ? namesOf(kCodecNames) : namesOf(kMediaFormatNames);
}

int32_t tableId(NameTable table, std::string_view name) noexcept {
    return table == NameTable::Codec ? idOf(kCodecNames, name) : idOf(kMediaFormatNames, name);
}

ParameterList parametersOf(StreamKind kind) noexcept {
    switch (kind) {
        case StreamKind::Audio: return {std::begin(kAudioParameters), std::end(kAudioParameters)};
        case StreamKind::Video: return {std::begin(kVideoParameters), std::end(kVideoParameters)};
        case StreamKind::None: break;
    }
    return {nullptr, nullptr};
}

}  // namespace Varnix
