// Many threads loading collections at once, then taking and giving back
// references to shared collections, presets and dictionaries in random orders,
// and finally racing to give back the last references. Run under ThreadSanitizer
// (preset tsan) this shows no data race; every object is destroyed exactly once:
// exactly one release per object sees the count reach 0, and the host's objects
// (the presets' dictionaries among them) all end.
#include <atomic>
#include <algorithm>
#include <cstdint>
#include <random>
#include <thread>
#include <vector>

#include "host_test.h"
#include "varnix/kestrin/make_object.h"
#include "varnix/kestrin/counted_object.h"
#include "varnix/varnix.h"

namespace {

using Varnix::IPreset;
using Varnix::IPresetCollection;
using Varnix::OK;

constexpr int kThreads = 8;
constexpr int kLoadsPerThread = 3;
constexpr int kRoundsPerThread = 300;

template <class Work>
void onThreads(int count, Work&& work) {
    std::vector<std::thread> threads;
    for (int index = 0; index < count; ++index) threads.emplace_back([&work, index] { work(index); });
    for (std::thread& thread : threads) thread.join();
}

// The references one thread holds for a while, given back in a random order.
struct Held {
    std::vector<Kestrin::IObject*> objects;

    void releaseShuffled(std::mt19937& random) {
        std::shuffle(objects.begin(), objects.end(), random);
        for (Kestrin::IObject* object : objects) object->release();
        objects.clear();
    }
};

void takeReferences(IPresetCollection* collection, std::mt19937& random, Held& held) {
    collection->addRef();
    held.objects.push_back(collection);
    const int32_t count = collection->getCount();
    if (count == 0) return;
    IPreset* preset = nullptr;
    const auto index = static_cast<uint32_t>(std::uniform_int_distribution<int32_t>(0, count - 1)(random));
    if (collection->getPreset(index, &preset) != OK) return;
    held.objects.push_back(preset);
    EXPECT_EQ(preset->getData()->streamFlags & ~3u, 0u);
    Kestrin::IDictionary* dictionary = nullptr;
    preset->getAudioParams(&dictionary);
    if (dictionary) held.objects.push_back(dictionary);
}

class Stress : public HostTest {};

TEST_F(Stress, ThreadsShareCollectionsAndGiveBackReferencesInRandomOrder) {
    std::vector<IPresetCollection*> collections(kThreads * kLoadsPerThread, nullptr);
    onThreads(kThreads, [&](int thread) {
        for (int load = 0; load < kLoadsPerThread; ++load) {
            IPresetCollection*& slot = collections[static_cast<std::size_t>(thread * kLoadsPerThread + load)];
            EXPECT_EQ(loadPresetCollection(VARNIX_EXAMPLES_DIR "/presets.xml", &slot), OK);
        }
    });
    for (IPresetCollection* collection : collections) ASSERT_NE(collection, nullptr);

    onThreads(kThreads, [&](int thread) {
        std::mt19937 random(static_cast<unsigned>(thread) + 1);
        std::uniform_int_distribution<std::size_t> pick(0, collections.size() - 1);
        Held held;
        for (int round = 0; round < kRoundsPerThread; ++round) {
            takeReferences(collections[pick(random)], random, held);
            if (round % 7 == 6) held.releaseShuffled(random);
        }
        held.releaseShuffled(random);
    });

    // Every thread gets a reference to every collection and to its first preset,
    // then all give them back at once in their own orders: the collections and
    // their presets end on whichever thread happens to release last.
    for (IPresetCollection* collection : collections) {
        for (int thread = 1; thread < kThreads; ++thread) collection->addRef();
    }
    std::atomic<int> collectionsEnded{0};
    std::atomic<int> presetsEnded{0};
    onThreads(kThreads, [&](int thread) {
        std::mt19937 random(static_cast<unsigned>(thread) + 100);
        std::vector<IPreset*> firstPresets;
        std::vector<IPresetCollection*> mine = collections;
        std::shuffle(mine.begin(), mine.end(), random);
        for (IPresetCollection* collection : mine) {
            IPreset* preset = nullptr;
            ASSERT_EQ(collection->getPreset(0, &preset), OK);
            firstPresets.push_back(preset);
            if (collection->release() == 0) ++collectionsEnded;
        }
        std::shuffle(firstPresets.begin(), firstPresets.end(), random);
        for (IPreset* preset : firstPresets) {
            if (preset->release() == 0) ++presetsEnded;
        }
    });
    EXPECT_EQ(collectionsEnded, static_cast<int>(collections.size()));
    EXPECT_EQ(presetsEnded, static_cast<int>(collections.size()));
    EXPECT_EQ(TestHost::host().liveDictionaries(), 0);
}

// A library object that counts its destructions.
class Counted final : public Kestrin::CObject {
public:
    explicit Counted(std::atomic<int>& destructions) : destroyed(destructions) {}
    ~Counted() override { ++destroyed; }

private:
    std::atomic<int>& destroyed;
};

TEST(ObjectStress, ExactlyOneReleaseEndsAnObjectSharedByManyThreads) {
    constexpr int kObjects = 200;
    constexpr int kReferencesPerThread = 50;
    std::atomic<int> destroyed{0};
    std::vector<Counted*> objects;
    for (int index = 0; index < kObjects; ++index) objects.push_back(Kestrin::makeObject<Counted>(destroyed).detach());
    for (Counted* object : objects) {
        for (int extra = 1; extra < kThreads * kReferencesPerThread; ++extra) object->addRef();
    }
    std::atomic<int> zeros{0};
    onThreads(kThreads, [&](int thread) {
        std::mt19937 random(static_cast<unsigned>(thread) + 7);
        std::vector<Counted*> references;
        for (Counted* object : objects) references.insert(references.end(), kReferencesPerThread, object);
        std::shuffle(references.begin(), references.end(), random);
        // Take and give back a few on the way, so counts rise and fall concurrently.
        for (std::size_t at = 0; at < references.size(); ++at) {
            if (at % 3 == 0) {
                references[at]->addRef();
                references[at]->release();
            }
            if (references[at]->release() == 0) ++zeros;
        }
    });
    EXPECT_EQ(zeros, kObjects);
    EXPECT_EQ(destroyed, kObjects);
}

}  // namespace
