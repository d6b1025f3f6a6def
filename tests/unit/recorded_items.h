// What the recording host saw, in the terms the reader and loader tests state.
#pragma once

#include <string>
#include <vector>

#include "item_value.h"
#include "recording_host.h"

inline std::vector<ItemValue> recordedItems(const Kestrin::IDictionary* dictionary) {
    std::vector<ItemValue> values;
    for (const TestHost::StoredItem& item : TestHost::host().items(dictionary)) {
        ItemValue value{item.key, item.type, std::nullopt};
        if (item.valueSet) value.bytes = item.bytes;
        values.push_back(value);
    }
    return values;
}

// The dictionary and item calls, in order, without the logger's.
inline std::vector<std::string> recordedItemCalls() {
    std::vector<std::string> calls;
    for (const std::string& call : TestHost::host().calls()) {
        if (call.rfind("addItem", 0) == 0 || call == "getInfo" || call.rfind("setValue", 0) == 0) calls.push_back(call);
    }
    return calls;
}
