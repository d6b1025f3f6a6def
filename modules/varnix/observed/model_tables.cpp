// The tables of the loader, as load_model.h hands them to tools.
#include <iterator>

#include "varnix_shared/document_names.h"
#include "name_parsing.h"
#include "varnix_observed/load_model.h"

namespace Varnix {
namespace {

// The array is taken by reference so that N is deduced from the table. The views refer to the
// entries' own characters and copy none.
template <class Id, std::size_t N>
std::vector<std::string_view> namesOf(const NameEntry<Id> (&table)[N]) {
    std::vector<std::string_view> names;
    names.reserve(N);
    for (const auto& entry : table) names.emplace_back(entry.name);
    return names;
}

// Compares the whole name, case included, in table order, so the first of two equal names wins.
// The 0 for no match is the value of both CODEC_NONE and FORMAT_NONE.
template <class Id, std::size_t N>
int32_t idOf(const NameEntry<Id> (&table)[N], std::string_view name) noexcept {
    for (const auto& entry : table) {
        if (name == entry.name) return entry.id;
    }
    return 0;
}

}  // namespace

// The two tables number their entries independently, so an identifier means nothing without its
// table: 2 is CODEC_H264 in one and FORMAT_MOV in the other.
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
    // Two equal pointers make an empty range, so a loop from begin to end runs zero times.
    return {nullptr, nullptr};
}

const DocumentNames& documentNames() noexcept {
    // Built on the first call and shared by every later one. The initialisers match the members of
    // DocumentNames by position, and many are plain strings, so two swapped lines would still
    // compile.
    static const DocumentNames names{
        kCollectionElement,
        NameList{kHeaderAttributeNames, std::size(kHeaderAttributeNames)},
        NameList{kPresetAttributeNames, std::size(kPresetAttributeNames)},
        NameList{kPresetChildren, std::size(kPresetChildren)},
        NameList{kContainerChildren, std::size(kContainerChildren)},
        NameList{kStreamAttributes, std::size(kStreamAttributes)},
        kContainerElement,
        kMediaFormatElement,
        kStreamElement,
        kStreamTypeAttribute,
        kPresetAttributeNames[CATEGORY],
        kHeaderAttributeNames[CATEGORIES],
        kHeaderAttributeNames[DEFAULT_PRESET],
        kHeaderAttributeNames[DEFAULT_CATEGORY],
    };
    return names;
}

StreamKind codecKind(int32_t id) noexcept {
    constexpr int32_t kFirstAudioCodec = CODEC_MP2;
    static_assert(kFirstAudioCodec == 0x10000, "audio codecs start at 0x10000");
    // Tested before the comparison, because 0 lies below 0x10000 and would otherwise count as
    // video. Identifiers are not looked up: 13 gives Video, 0x10003 Audio, and an unassigned 3
    // still gives Video.
    if (id == CODEC_NONE) return StreamKind::None;
    return id >= kFirstAudioCodec ? StreamKind::Audio : StreamKind::Video;
}

}  // namespace Varnix
