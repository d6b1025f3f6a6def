// The library's loader as tools see it: the observed load of a document held in
// memory, and the tables the loader reads names and parameters with. The one
// header of the internal target varnix_observed; nothing here is exported by the DLL.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "varnix/preset_collection.h"
#include "varnix/result.h"
#include "varnix_shared/integer_scan.h"
#include "varnix_observed/load_observer.h"
#include "varnix_shared/stream_vocabulary.h"

namespace Varnix {

// Loads a collection from `bytes` the way loadPresetCollection loads a file's
// bytes, with the same records (`name` stands for the path in them) and the same
// answer, and reports every decision to `observer` as it is made. Unlike the
// exported load, a value that fails the load does not end the walk: the rest of
// the document is still reported (with ValueRead::stored false), then the load
// answers FAILED as the exported load does. Never throws.
//
// `encoding` says how the bytes are read: as the exported load reads a file (its
// byte-order mark, else its declaration), or as UTF-8 whatever the declaration
// says, for a text already decoded, such as an editor's buffer.
enum class SourceEncoding { asFile, utf8 };
Result loadObserved(std::string_view bytes, const char* name, IPresetCollection** out,
                    LoadObserver& observer, SourceEncoding encoding = SourceEncoding::asFile) noexcept;

// The table's name of an identifier; null for one the table does not hold.
const char* tableName(NameTable table, int32_t id) noexcept;
// Every name of the table, in search order.
std::vector<std::string_view> tableNames(NameTable table);
// The identifier of a table name written exactly; 0 for none.
int32_t tableId(NameTable table, std::string_view name) noexcept;

// The parameters a Stream of `kind` reads; empty for StreamKind::None.
struct ParameterList {
    const StreamParameter* begin;
    const StreamParameter* end;
};
ParameterList parametersOf(StreamKind kind) noexcept;

// The element and attribute names the loader reads, for tools that offer them
// to authors: the same lists the walk compares names with.
struct DocumentNames {
    const char* collectionElement;  // the header's element, whose children are the presets
    NameList headerAttributes;
    NameList presetAttributes;
    NameList presetChildren;
    NameList containerChildren;
    NameList streamAttributes;
    const char* containerElement;
    const char* mediaFormatElement;
    const char* streamElement;
    const char* streamTypeAttribute;
    const char* categoryAttribute;         // a preset's
    const char* categoriesAttribute;       // the header's list of categories, separated by '|'
    const char* defaultPresetAttribute;    // the header's
    const char* defaultCategoryAttribute;  // the header's
};
const DocumentNames& documentNames() noexcept;

// The kind of Stream a codec identifier belongs in (varnix/names.h: video codecs
// lie below 0x10000, audio codecs at 0x10000 and above); None for CODEC_NONE.
StreamKind codecKind(int32_t id) noexcept;

}  // namespace Varnix
