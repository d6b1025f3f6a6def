/*
 * Tests who owns what among presets, collections, the CObjectPtr holder and the array behind a
 * collection. Reference counts are read from outside with countOf, destruction is seen through
 * Probe, which writes its id into the fixture's list, and dictionaries are followed through the
 * host's counters. A preset owns three dictionaries, so the number alive shows how many presets
 * still exist. Many tests detach an object from its holder to drive the last release by hand, and
 * each such reference must be given back exactly once.
 */
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host_test.h"
#include "varnix/kestrin/make_object.h"
#include "varnix/kestrin/counted_object.h"
#include "varnix/kestrin/object_ptr.h"
#include "varnix/kestrin/services.h"
#include "object_array.h"
#include "preset_object.h"
#include "collection_object.h"
#include "varnix/varnix.h"

using namespace Varnix;
using Kestrin::CObjectPtr;
using Kestrin::IDictionary;
using Kestrin::makeObject;

namespace {

// A plain CObject that notes its destruction, so holder tests can see exactly
// when the last reference went.
class Probe final : public Kestrin::CObject {
public:
    // Keeps a reference to the list, not a copy, so the list must outlive the probe. The default
    // id is why tests with a single unnamed probe expect the list {0}.
    explicit Probe(std::vector<int>& destructions, int probeId = 0) : destroyed(destructions), id(probeId) {}

private:
    // Being private, it keeps tests from putting a probe on the stack or deleting it directly; a
    // probe ends through release.
    ~Probe() override { destroyed.push_back(id); }
    std::vector<int>& destroyed;
    int id;
};

// The count of a live object, read with a balanced addRef/release pair.
template <class Object>
int32_t countOf(Object* object) {
    // Needs a live object, held by at least one reference: a count of 2 goes to 3 and back, and
    // release returns 2. With no reference left, the pair would touch a destroyed object.
    object->addRef();
    return object->release();
}

// A record whose every byte differs from its neighbours, so a partial copy shows.
template <class Record>
Record patternedRecord(unsigned char first) {
    Record record;
    auto* bytes = reinterpret_cast<unsigned char*>(&record);
    // Wraps at 256: a first byte of 3 gives 3, 10, 17 and so on. Padding is filled as well, and
    // writing raw bytes like this suits only plain records without pointers to own or constructors
    // to run.
    for (std::size_t i = 0; i < sizeof record; ++i) bytes[i] = static_cast<unsigned char>(first + i * 7);
    return record;
}

template <class Record>
bool sameBytes(const Record& a, const Record& b) {
    // Compares padding too, so two records with equal members but different bytes between them
    // count as different.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A marker that is compared but never dereferenced. It tells an out pointer that was left alone
// from one that was set to null.
IPreset* const kUntouched = reinterpret_cast<IPreset*>(std::uintptr_t{0x5A5A5A5A});
IDictionary* const kUntouchedDictionary = reinterpret_cast<IDictionary*>(std::uintptr_t{0x5A5A5A5A});

}  // namespace

class ObjectsTest : public HostTest {
protected:
    // A preset with one reference, owned by the returned holder.
    static CObjectPtr<CPreset> newPreset() { return makeObject<CPreset>(); }
    static CObjectPtr<CPresetCollection> newCollection() {
        return makeObject<CPresetCollection>();
    }

    // A fixture member, so it outlives the probes held by a test's local variables. Ids appear in
    // the order of destruction.
    std::vector<int> destroyed;
};

TEST_F(ObjectsTest, CreatePresetHandsOutOneReference) {
    IPreset* preset = nullptr;
    ASSERT_EQ(createPreset(&preset), OK);
    ASSERT_NE(preset, nullptr);
    // One dictionary each for audio, video and container. They must go with the last release,
    // which the zero at the end confirms.
    EXPECT_EQ(TestHost::host().liveDictionaries(), 3);
    EXPECT_EQ(preset->addRef(), 2);
    EXPECT_EQ(preset->release(), 1);
    EXPECT_EQ(preset->release(), 0);
    EXPECT_EQ(TestHost::host().liveDictionaries(), 0);
}

TEST_F(ObjectsTest, CreatedPresetHasAZeroedRecordEvenWhereAnOldOneLay) {
    for (int round = 0; round < 3; ++round) {
        // Leave a patterned record in freed memory, where the next preset is likely to land.
        IPreset* old = nullptr;
        ASSERT_EQ(createPreset(&old), OK);
        // Starts at 1, 2 and 3 in the three rounds, so the old record is never all zero and
        // leftovers in reused memory would differ from an empty record.
        const PresetData pattern = patternedRecord<PresetData>(static_cast<unsigned char>(round + 1));
        old->setData(&pattern);
        old->release();

        IPreset* preset = nullptr;
        ASSERT_EQ(createPreset(&preset), OK);
        EXPECT_TRUE(sameBytes(*preset->getData(), PresetData{})) << "round " << round;
        preset->release();
    }
}

TEST_F(ObjectsTest, CreatePresetWithoutOutPointerCreatesNothingAndCallsNoHostService) {
    // The argument has to be checked before anything is built, as a preset made first would
    // already have asked the host for its dictionaries.
    EXPECT_EQ(createPreset(nullptr), INVALID_ARGUMENT);
    EXPECT_TRUE(TestHost::host().calls().empty());
    EXPECT_EQ(TestHost::host().liveObjects(), 0);
}

TEST_F(ObjectsTest, TwoCreatedPresetsAreDistinctWithDictionariesOfTheirOwn) {
    IPreset* first = nullptr;
    IPreset* second = nullptr;
    ASSERT_EQ(createPreset(&first), OK);
    ASSERT_EQ(createPreset(&second), OK);
    EXPECT_NE(first, second);
    IDictionary* firstAudio = nullptr;
    IDictionary* secondAudio = nullptr;
    first->getAudioParams(&firstAudio);
    second->getAudioParams(&secondAudio);
    EXPECT_NE(firstAudio, secondAudio);
    EXPECT_EQ(TestHost::host().liveDictionaries(), 6);
    // Both extra references go before the presets do. If firstAudio were still held when the first
    // preset is released, its dictionary would live on and the count would be 4 instead of 3.
    firstAudio->release();
    secondAudio->release();
    first->release();
    EXPECT_EQ(TestHost::host().liveDictionaries(), 3);
    second->release();
}

TEST_F(ObjectsTest, SavePresetCollectionIsNotImplementedWhateverItIsGiven) {
    EXPECT_EQ(savePresetCollection(), NOT_IMPLEMENTED);
    EXPECT_EQ(savePresetCollection("out.xml", nullptr, 42), NOT_IMPLEMENTED);
    EXPECT_TRUE(TestHost::host().calls().empty());
}

TEST_F(ObjectsTest, CollectionCountsRunTwoOneZeroAndTheLastReleaseDestroysIt) {
    CObjectPtr<CPreset> preset = newPreset();
    // Detached because the test performs the final release itself; a holder would release a second
    // time after the count had reached zero.
    auto* collection = makeObject<CPresetCollection>().detach();
    collection->addPreset(preset.get());
    ASSERT_EQ(countOf(preset.get()), 2);

    EXPECT_EQ(collection->addRef(), 2);
    EXPECT_EQ(collection->release(), 1);
    EXPECT_EQ(collection->release(), 0);
    EXPECT_EQ(countOf(preset.get()), 1) << "the destroyed collection gave its entry back";
}

// The same preset is addressed through two of its base types, and the count runs 1, 2, 3, 2, 1
// across both. Separate counters would break the sequence at the second addRef. The holder's own
// reference remains at the end.
TEST_F(ObjectsTest, BothObjectPartsOfAPresetReachTheOneCounter) {
    CObjectPtr<CPreset> preset = newPreset();
    IPreset* asInterface = preset.get();
    Kestrin::CObject* asObject = preset.get();
    EXPECT_EQ(asInterface->addRef(), 2);
    EXPECT_EQ(asObject->addRef(), 3);
    EXPECT_EQ(asInterface->release(), 2);
    EXPECT_EQ(asObject->release(), 1);
}

// --- CObjectPtr ---------------------------------------------------------------

TEST_F(ObjectsTest, HolderMadeFromAPointerAddsAReferenceAndAdoptDoesNot) {
    // After detach the single reference belongs to the test. The shared holder below adds and
    // returns its own, and adopt then takes over this one, so the end of the last block destroys
    // the probe.
    auto* probe = makeObject<Probe>(destroyed).detach();
    {
        CObjectPtr<Probe> shared(probe);
        EXPECT_EQ(countOf(probe), 2);
        EXPECT_EQ(shared.get(), probe);
        EXPECT_EQ(countOf(probe), 2) << "get gives no new reference";
    }
    EXPECT_EQ(countOf(probe), 1);
    {
        CObjectPtr<Probe> owner = CObjectPtr<Probe>::adopt(probe);
        EXPECT_EQ(countOf(probe), 1);
    }
    EXPECT_EQ(destroyed, std::vector<int>{0});
}

// Copy construction and copy assignment are both covered: the count goes from 1 to 2 to 3, and
// back to 1 when the inner block ends.
TEST_F(ObjectsTest, HolderCopiesTakeAReferenceEach) {
    CObjectPtr<Probe> original = makeObject<Probe>(destroyed);
    Probe* probe = original.get();
    {
        CObjectPtr<Probe> copy(original);
        EXPECT_EQ(copy.get(), probe);
        EXPECT_EQ(countOf(probe), 2);
        CObjectPtr<Probe> assigned;
        assigned = original;
        EXPECT_EQ(countOf(probe), 3);
    }
    EXPECT_EQ(countOf(probe), 1);
    EXPECT_TRUE(destroyed.empty());
}

TEST_F(ObjectsTest, AssigningAHolderReleasesTheOldObjectAndHoldsTheNewOne) {
    CObjectPtr<Probe> holder = makeObject<Probe>(destroyed, 1);
    auto* second = makeObject<Probe>(destroyed, 2).detach();
    // Assigning a raw pointer adds a reference, so the second probe has two: the detached one and
    // the holder's. Once the test releases its own, setting the holder to null drops the last.
    holder = second;
    EXPECT_EQ(destroyed, std::vector<int>{1});
    EXPECT_EQ(countOf(second), 2);
    second->release();
    holder = nullptr;
    EXPECT_EQ(destroyed, (std::vector<int>{1, 2}));
    EXPECT_FALSE(holder);
}

TEST_F(ObjectsTest, AssigningAHolderWhatItHoldsNeverDestroysTheObject) {
    CObjectPtr<Probe> holder = makeObject<Probe>(destroyed);
    Probe* probe = holder.get();
    ASSERT_EQ(countOf(probe), 1);

    // With a count of 1, an assignment that released the old pointer before securing the new one
    // would destroy the probe and then hold a dead object. The count must also still be 1
    // afterwards, so no reference leaks.
    holder = probe;
    EXPECT_TRUE(destroyed.empty());
    EXPECT_EQ(countOf(probe), 1);

    const CObjectPtr<Probe>& itself = holder;
    holder = itself;
    EXPECT_TRUE(destroyed.empty());
    EXPECT_EQ(countOf(probe), 1);
    EXPECT_EQ(holder.get(), probe);
}

TEST_F(ObjectsTest, ResetAndPutGiveBackTheHeldReference) {
    CObjectPtr<Probe> holder = makeObject<Probe>(destroyed, 1);
    holder.reset();
    EXPECT_EQ(destroyed, std::vector<int>{1});
    EXPECT_EQ(holder.get(), nullptr);
    holder.reset();  // empty: nothing to give back

    holder = makeObject<Probe>(destroyed, 2);
    // The held object is released before the address is handed out. A service that writes through
    // the slot would otherwise overwrite the only pointer to probe 2, and its reference would be
    // lost.
    Probe** slot = holder.put();
    EXPECT_EQ(destroyed, (std::vector<int>{1, 2}));
    ASSERT_EQ(*slot, nullptr);
    *slot = makeObject<Probe>(destroyed, 3).detach();  // as a service stores an object with one reference for us
    EXPECT_EQ(countOf(holder.get()), 1) << "put adds no reference";
    holder.reset();
    EXPECT_EQ(destroyed, (std::vector<int>{1, 2, 3}));
}

TEST_F(ObjectsTest, MadeObjectStartsWithTheOneReferenceItsHolderOwns) {
    CObjectPtr<Probe> holder = makeObject<Probe>(destroyed, 4);
    ASSERT_TRUE(holder);
    EXPECT_EQ(countOf(holder.get()), 1);
    holder.reset();
    EXPECT_EQ(destroyed, std::vector<int>{4});
}

TEST_F(ObjectsTest, CopyToHandsOutANewReferenceOrNull) {
    CObjectPtr<Probe> holder = makeObject<Probe>(destroyed);
    Kestrin::CObject* out = nullptr;
    holder.copyTo(&out);
    EXPECT_EQ(out, holder.get());
    EXPECT_EQ(countOf(holder.get()), 2) << "the receiver's reference and the holder's";
    // Gives back the receiver's reference, so that the later reset of the holder drops the last
    // one.
    out->release();

    CObjectPtr<Probe> empty;
    // Borrowed from the holder without a reference of its own. An empty holder must overwrite it
    // without releasing it, or the probe would be destroyed before the holder is reset.
    Kestrin::CObject* untouched = holder.get();
    empty.copyTo(&untouched);
    EXPECT_EQ(untouched, nullptr) << "an empty holder hands out null";
    holder.reset();
    EXPECT_EQ(destroyed, std::vector<int>{0});
}

TEST_F(ObjectsTest, PutOnHostServiceOwnsItsOneReference) {
    CObjectPtr<IDictionary> dictionary;
    ASSERT_EQ(createDictionary(dictionary.put()), 0);
    // The dictionary arrives with one reference and put adds none, so a single reset is enough to
    // end it.
    EXPECT_EQ(TestHost::host().referenceCount(dictionary.get()), 1);
    dictionary.reset();
    EXPECT_EQ(TestHost::host().liveDictionaries(), 0);
}

// --- Collections ----------------------------------------------------------------

struct GetPresetCase {
    const char* what;
    int presetsAdded;
    uint32_t index;
    Result expected;
};

class GetPresetBounds : public ObjectsTest, public ::testing::WithParamInterface<GetPresetCase> {};

TEST_P(GetPresetBounds, AnswersByIndex) {
    const GetPresetCase& c = GetParam();
    CObjectPtr<CPresetCollection> collection = newCollection();
    std::vector<CObjectPtr<CPreset>> presets;
    for (int i = 0; i < c.presetsAdded; ++i) {
        presets.push_back(newPreset());
        collection->addPreset(presets.back().get());
    }

    // Starts as the marker so that a refused index can be seen to leave the caller's variable
    // alone.
    IPreset* out = kUntouched;
    EXPECT_EQ(collection->getPreset(c.index, &out), c.expected);
    if (c.expected == OK) {
        EXPECT_EQ(out, presets[c.index].get());
        EXPECT_EQ(countOf(out), 3) << "ours, the collection's and the receiver's";
        out->release();
    } else {
        EXPECT_EQ(out, kUntouched);
        // A refused index takes no reference either: two remain, the test's holder and the
        // collection's.
        for (const auto& preset : presets) EXPECT_EQ(countOf(preset.get()), 2);
    }
}

// The indexes lie on both sides of the limit: with three presets, 2 is the last valid one and 3 is
// refused. The largest index would read as -1 in a signed 32-bit comparison and pass as smaller
// than the count.
INSTANTIATE_TEST_SUITE_P(Indexes, GetPresetBounds,
                         ::testing::Values(GetPresetCase{"empty collection, index 0", 0, 0, OUT_OF_RANGE},
                                           GetPresetCase{"first of three", 3, 0, OK},
                                           GetPresetCase{"last added", 3, 2, OK},
                                           GetPresetCase{"index equal to the count", 3, 3, OUT_OF_RANGE},
                                           GetPresetCase{"largest index", 3, 4294967295u, OUT_OF_RANGE}),
                         [](const ::testing::TestParamInfo<GetPresetCase>& param) {
                             std::string name = param.param.what;
                             for (char& c : name) {
                                 // Test names may hold only letters, digits and underscores, so
                                 // "last added" becomes "last_added". The cast is needed because
                                 // isalnum is undefined for negative char values.
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

TEST_F(ObjectsTest, PresetHandedOutLivesOnAfterItsCollectionIsReleased) {
    auto* collection = makeObject<CPresetCollection>().detach();
    collection->addPreset(newPreset().get());  // the collection holds the only reference
    IPreset* preset = nullptr;
    ASSERT_EQ(collection->getPreset(0, &preset), OK);

    // The collection goes at once, but the preset drops only from 2 references to 1, so its three
    // dictionaries and its record are still there.
    EXPECT_EQ(collection->release(), 0);
    EXPECT_EQ(TestHost::host().liveDictionaries(), 3);
    EXPECT_NE(preset->getData(), nullptr);
    EXPECT_EQ(preset->release(), 0);
    EXPECT_EQ(TestHost::host().liveDictionaries(), 0);
}

TEST_F(ObjectsTest, SamePresetAddedTwiceHoldsTwoReferencesUntilTheCollectionGoes) {
    CObjectPtr<CPreset> preset = newPreset();
    auto* collection = makeObject<CPresetCollection>().detach();
    EXPECT_EQ(collection->addPreset(preset.get()), OK);
    EXPECT_EQ(collection->addPreset(preset.get()), OK);
    EXPECT_EQ(collection->getCount(), 2);
    // One reference is the test's and two are the collection's: duplicates are kept as separate
    // entries, each with a reference to return.
    EXPECT_EQ(countOf(preset.get()), 3);

    collection->release();
    EXPECT_EQ(countOf(preset.get()), 1);
}

TEST_F(ObjectsTest, AddPresetWithoutAPresetIsAnInvalidArgument) {
    CObjectPtr<CPresetCollection> collection = newCollection();
    // The null is refused and not stored as an entry, so the count stays 0.
    EXPECT_EQ(collection->addPreset(nullptr), INVALID_ARGUMENT);
    EXPECT_EQ(collection->getCount(), 0);
}

TEST_F(ObjectsTest, GetPresetWithoutOutPointerIsAnInvalidArgumentAndTakesNoReference) {
    CObjectPtr<CPreset> preset = newPreset();
    CObjectPtr<CPresetCollection> collection = newCollection();
    collection->addPreset(preset.get());
    EXPECT_EQ(collection->getPreset(0, nullptr), INVALID_ARGUMENT);
    EXPECT_EQ(countOf(preset.get()), 2);
}

// --- Dictionaries of a preset -------------------------------------------------------

using DictionaryGetter = Result (IPreset::*)(IDictionary**);

struct GetterCase {
    const char* name;
    DictionaryGetter getter;
    int createDictionaryCall;  // which createDictionary call of the constructor fills it
};

// The call numbers follow the order in which a preset asks for its dictionaries: audio, video,
// container. Changing that order in the constructor means changing them here.
const GetterCase kGetters[] = {
    {"getAudioParams", &IPreset::getAudioParams, 1},
    {"getVideoParams", &IPreset::getVideoParams, 2},
    {"getContainerParams", &IPreset::getContainerParams, 3},
};

TEST_F(ObjectsTest, EachGetterHandsOutTheSameDictionaryWithANewReference) {
    CObjectPtr<CPreset> preset = newPreset();
    std::vector<IDictionary*> seen;
    for (const GetterCase& c : kGetters) {
        SCOPED_TRACE(c.name);
        IDictionary* first = nullptr;
        IDictionary* second = nullptr;
        EXPECT_EQ((preset.get()->*c.getter)(&first), OK);
        ASSERT_NE(first, nullptr);
        // The preset's own reference and the receiver's; a second call to the same getter makes it
        // 3.
        EXPECT_EQ(TestHost::host().referenceCount(first), 2);
        EXPECT_EQ((preset.get()->*c.getter)(&second), OK);
        EXPECT_EQ(second, first);
        EXPECT_EQ(TestHost::host().referenceCount(first), 3);
        first->release();
        second->release();
        // The pointer stays valid after both releases because the preset still holds the
        // dictionary, so the comparisons below are between three live objects.
        seen.push_back(first);
    }
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_NE(seen[1], seen[2]);
    EXPECT_NE(seen[0], seen[2]);
}

TEST_F(ObjectsTest, GettersWithoutOutPointerAreInvalidArgumentsAndTakeNoReference) {
    CObjectPtr<CPreset> preset = newPreset();
    for (const GetterCase& c : kGetters) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ((preset.get()->*c.getter)(nullptr), INVALID_ARGUMENT);
    }
    // The total includes the construction of the preset, so the preset must also keep the
    // references from createDictionary as they came, without adding any.
    EXPECT_EQ(TestHost::host().referenceCalls(TestHost::ObjectKind::Dictionary).addRefs, 0);
}

TEST_F(ObjectsTest, DictionaryTheHostDidNotGiveIsHandedOutAsNullWithOk) {
    for (const GetterCase& failing : kGetters) {
        SCOPED_TRACE(failing.name);
        TestHost::host().reset();
        // Set after the reset and before the preset is made, because the constructor is what calls
        // createDictionary. The preset lives inside the loop body, so it is gone before the next
        // round resets the host.
        settings().createDictionary.nth = failing.createDictionaryCall;

        CObjectPtr<CPreset> preset = newPreset();
        EXPECT_EQ(TestHost::host().liveDictionaries(), 2);
        for (const GetterCase& c : kGetters) {
            IDictionary* out = kUntouchedDictionary;
            EXPECT_EQ((preset.get()->*c.getter)(&out), OK) << c.name;
            // Both references point into the same array, so comparing addresses finds the getter
            // whose dictionary failed. The marker must be replaced by null there, while the other
            // two getters still hand out real dictionaries.
            if (&c == &failing) {
                EXPECT_EQ(out, nullptr) << c.name;
            } else {
                ASSERT_NE(out, nullptr) << c.name;
                out->release();
            }
        }
    }
}

// --- Records ----------------------------------------------------------------------

// getData yields the object's own record at one address; setData copies a whole
// record into it, and setData(nullptr) changes nothing.
template <class Record, class Object>
void expectRecordReplacedWhole(Object& object, unsigned char first) {
    // Callers may keep this pointer, so setData has to copy into the existing record and not swap
    // in another one.
    Record* address = object.getData();
    const Record source = patternedRecord<Record>(first);
    object.setData(&source);
    EXPECT_EQ(object.getData(), address);
    EXPECT_TRUE(sameBytes(*address, source));

    object.setData(nullptr);
    EXPECT_TRUE(sameBytes(*object.getData(), source)) << "setData(nullptr) changes nothing";
}

TEST_F(ObjectsTest, RecordsStayAtOneAddressAndSetDataCopiesThemWhole) {
    {
        SCOPED_TRACE("preset");
        // The temporary holder lives until the end of the full statement, which keeps the preset
        // alive throughout the call.
        expectRecordReplacedWhole<PresetData>(*newPreset(), 3);
    }
    {
        SCOPED_TRACE("collection");
        expectRecordReplacedWhole<PresetCollectionData>(*newCollection(), 11);
    }
}

// --- The array behind a collection ----------------------------------------------------

// How it grows is tested where allocations can be made to fail (tests/faults/oom_test.cpp).
TEST_F(ObjectsTest, ArrayKeepsEveryEntryAndCountThroughTheMoves) {
    constexpr uint32_t kEntries = 28;  // past eight growths
    std::vector<CObjectPtr<Probe>> probes;
    ObjectArray<Probe> array;
    for (uint32_t i = 0; i < kEntries; ++i) {
        probes.push_back(makeObject<Probe>(destroyed, static_cast<int>(i)));
        array.append(probes.back().get());
    }
    ASSERT_EQ(array.size(), kEntries);
    for (uint32_t i = 0; i < array.size(); ++i) {
        EXPECT_EQ(array.at(i).get(), probes[i].get());
        // One reference is the test's and one the array's. Growth that copied entries without
        // returning the old references would leave more, and one that dropped them too often would
        // leave fewer.
        EXPECT_EQ(countOf(probes[i].get()), 2) << "entry " << i;
    }
}

TEST_F(ObjectsTest, ArrayReleasesItsEntriesFirstToLast) {
    ObjectArray<Probe> array;
    for (int id = 0; id < 4; ++id) {
        // This holder ends with each round, leaving the array with the only reference. The clear
        // below therefore destroys the probes itself, and the list shows the order it uses.
        CObjectPtr<Probe> probe = makeObject<Probe>(destroyed, id);
        array.append(probe.get());
    }
    array.clear();
    EXPECT_EQ(destroyed, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(array.size(), 0u);
}
