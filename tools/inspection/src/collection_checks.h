// Checks across a whole collection of what its menus and file names will show:
// presets of the same name, categories the header does not list, a categories
// list with another separator, an extension with a dot.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "finding_list.h"
#include "varnix_observed/load_observer.h"

namespace Varnix::Inspection {

class CollectionChecks {
public:
    // `range`: where the value's text stands; `exact`: it holds the text byte for byte.
    void valueRead(const ValueRead& value, TextRange range, bool exact, int presetIndex, const Inspection& inspection,
                   FindingList& findings);
    // The categories of the presets and the default one, against the header's list.
    void finish(FindingList& findings) const;

private:
    struct Written {
        std::string text;
        TextRange range;
        bool exact = false;
        const char* key = "";
    };
    struct EarlierPreset {
        int index;
        std::size_t offset;
    };
    Written categories;
    std::vector<Written> categoryValues;  // presets' categories and the defaultCategory
    std::unordered_map<std::string, EarlierPreset> presetWithName;
};

}  // namespace Varnix::Inspection
