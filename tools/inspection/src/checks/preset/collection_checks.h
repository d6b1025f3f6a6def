// Checks of what a collection's menus and file names will show: categories the
// header does not list, a categories
// list with another separator, an extension with a dot.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "registry/finding_list.h"
#include "varnix_observed/load_observer.h"

namespace Varnix::Inspection {

class CollectionChecks {
public:
    // `range`: where the value's text stands; `exact`: it holds the text byte for byte.
    void valueRead(const ValueRead& value, TextRange range, bool exact, FindingList& findings);
    // The categories of the presets and the default one, against the header's list.
    void finish(FindingList& findings) const;

private:
    struct Written {
        std::string text;
        TextRange range;
        bool exact = false;
        const char* key = "";
    };
    Written categories;
    std::vector<Written> categoryValues;  // presets' categories and the defaultCategory
};

}  // namespace Varnix::Inspection
