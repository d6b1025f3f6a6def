// The stand-in Kestrin's dictionary, driven through its interface: keys and values
// of every length read back exactly, a repeated key keeps its place, and every
// object is gone after the last release.
#include <string>
#include <vector>

#include "varnix/kestrin/dictionary.h"
#include "loaded_library.h"

namespace {

typedef int32_t(KESTRIN_CDECL* CreateDictionaryFn)(Kestrin::IDictionary**);

struct Entry {
    std::string key;
    std::string value;
};

// Gives each test a dictionary of its own and checks afterwards that the count of live objects is
// back where it was before the dictionary was made.
class StandinDictionary : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kestrin.loaded()) << "cannot load " << standinKestrinPath();
        createDictionary = kestrin.find<CreateDictionaryFn>("createDictionary");
        itemCount = kestrin.find<ItemCountFn>("kestrinDictionaryItemCount");
        itemAt = kestrin.find<ItemAtFn>("kestrinDictionaryItemAt");
        liveObjectCount = kestrin.find<LiveObjectCountFn>("kestrinLiveObjectCount");
        ASSERT_TRUE(createDictionary && itemCount && itemAt && liveObjectCount);
        // Counted before the dictionary is created, so a dictionary left unreleased shows up as a
        // leak too.
        liveAtStart = liveObjectCount();
        ASSERT_EQ(createDictionary(&dictionary), 0);
    }
    // GoogleTest runs this even after a failed assertion in SetUp, so both pointers may still be
    // null. A test that releases the dictionary itself must set it to null first.
    void TearDown() override {
        if (dictionary) {
            EXPECT_EQ(dictionary->release(), 0);
        }
        if (liveObjectCount) {
            EXPECT_EQ(liveObjectCount(), liveAtStart) << "stand-in objects leaked";
        }
    }

    // Adds the item and sets each value in turn, as a host may set one item repeatedly.
    void write(const std::string& key, const std::vector<std::string>& values) {
        Kestrin::IDictionaryItem* item = nullptr;
        ASSERT_EQ(dictionary->addItem(key.c_str(), Kestrin::ItemType::String, &item), 0);
        for (const std::string& value : values) {
            EXPECT_EQ(item->setValue(value.data(), static_cast<uint32_t>(value.size())), 0);
        }
        // Only the caller's reference goes here; the item stays readable through the dictionary,
        // as entries() relies on.
        item->release();
    }

    // Reads the items in index order, so comparing the result with a list checks their places as
    // well as their contents.
    std::vector<Entry> entries() {
        std::vector<Entry> read;
        const int32_t count = itemCount(dictionary);
        for (int32_t index = 0; index < count; ++index) {
            KestrinItemView view{};
            EXPECT_EQ(itemAt(dictionary, static_cast<uint32_t>(index), &view), 0);
            EXPECT_EQ(view.type, static_cast<int32_t>(Kestrin::ItemType::String));
            const auto* bytes = static_cast<const char*>(view.bytes);
            // The length bounds the value, so no terminator is needed, and the bytes are not
            // touched when it is zero.
            read.push_back({view.key, view.length ? std::string(bytes, view.length) : std::string()});
        }
        return read;
    }

    // Unloaded when the fixture is destroyed, which is after TearDown has made its last calls into
    // it.
    SharedLibrary kestrin{standinKestrinPath()};
    CreateDictionaryFn createDictionary = nullptr;
    ItemCountFn itemCount = nullptr;
    ItemAtFn itemAt = nullptr;
    LiveObjectCountFn liveObjectCount = nullptr;
    int32_t liveAtStart = 0;
    Kestrin::IDictionary* dictionary = nullptr;
};

bool operator==(const Entry& left, const Entry& right) {
    return left.key == right.key && left.value == right.value;
}

// GoogleTest finds this by argument-dependent lookup and prints readable pairs when a comparison
// fails.
void PrintTo(const Entry& entry, std::ostream* out) {
    *out << entry.key << "=" << entry.value;
}

const std::string kLongKey = "AKeyLongerThanAnyParameterName";
const std::string kLongValue(200, 'v');

TEST_F(StandinDictionary, ReadsBackEveryLengthOfKeyAndValue) {
    // Key lengths are 0, 1, 20, 21 and 30, value lengths 0, 1, 32, 33 and 200, so neighbouring
    // lengths and far longer ones are both met.
    const std::vector<Entry> cases = {
        {"", ""},
        {"K", "1"},
        {"AdditionalCodecParam", std::string(32, 's')},
        {"AdditionalCodecParamX", std::string(33, 'l')},
        {kLongKey, kLongValue},
    };
    for (const Entry& entry : cases) write(entry.key, {entry.value});
    EXPECT_EQ(entries(), cases);
}

TEST_F(StandinDictionary, TheLastValueSetWinsWhateverItsLength) {
    write("Short then long", {"a", kLongValue});
    // A shorter value must also shorten the item: nothing of the 200 earlier bytes may follow the
    // "b".
    write("Long then short", {kLongValue, "b"});
    write("Long then empty", {kLongValue, ""});
    EXPECT_EQ(entries(), (std::vector<Entry>{{"Short then long", kLongValue}, {"Long then short", "b"},
                                             {"Long then empty", ""}}));
}

TEST_F(StandinDictionary, ARepeatedKeyReplacesItsItemInPlace) {
    std::vector<Entry> expected;
    for (int index = 0; index < 12; ++index) {
        // The long key sits at index 5 among short ones, so both kinds are replaced below.
        const std::string key = index == 5 ? kLongKey : "Key" + std::to_string(index);
        write(key, {"first " + std::to_string(index)});
        expected.push_back({key, "first " + std::to_string(index)});
    }
    write(kLongKey, {"again"});
    write("Key0", {kLongValue});
    expected[5].value = "again";
    expected[0].value = kLongValue;
    // Still twelve entries in the first order: a repeated key neither appends an item nor moves
    // one to the end.
    EXPECT_EQ(entries(), expected);
}

TEST_F(StandinDictionary, AnItemOutlivesItsDictionary) {
    Kestrin::IDictionaryItem* item = nullptr;
    ASSERT_EQ(dictionary->addItem(kLongKey.c_str(), Kestrin::ItemType::String, &item), 0);
    // Returns 0 although the item is still held, so an item does not count as a reference to its
    // dictionary.
    EXPECT_EQ(dictionary->release(), 0);
    dictionary = nullptr;
    EXPECT_EQ(item->setValue(kLongValue.data(), static_cast<uint32_t>(kLongValue.size())), 0);
    // The dictionary has already given up its share, which makes this the item's last reference.
    EXPECT_EQ(item->release(), 0);
}

}  // namespace
