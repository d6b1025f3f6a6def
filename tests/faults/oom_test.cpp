// Memory running out at every allocation in turn: for n = 1, 2, ... the n-th
// allocation of a call fails (only that one, or that one and all later ones),
// until a call meets no failure. Every time, the call answers as its contract
// says, nothing escapes it, the caller's pointer is untouched on failure, a
// collection handed out is complete, and no host object and no block of memory
// is left behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "failing_allocator.h"
#include "fault_documents.h"
#include "varnix/kestrin/make_object.h"
#include "varnix/kestrin/counted_object.h"
#include "malloc_host.h"
#include "object_array.h"
#include "varnix/varnix.h"

namespace {

using FailingAllocator::Failure;
using Varnix::FAILED;
using Varnix::IPreset;
using Varnix::IPresetCollection;
using Varnix::OK;
using Varnix::Result;

constexpr uint64_t kMostSteps = 100000;  // a sweep this long means the call never stops allocating

template <class T>
T* sentinel() {
    return reinterpret_cast<T*>(uintptr_t{0x5a5a5a50});
}

// What one unarmed call produces, to compare armed calls with.
struct Outcome {
    Result result = FAILED;
    int32_t presets = 0;
    int32_t valuesSet = 0;
};

class OutOfMemory : public ::testing::Test {
protected:
    void SetUp() override { MallocHost::setLogLevel(4); }

    // Calls `call` with the n-th allocation failing for n = 1, 2, ... until a call
    // meets no failure; `call` returns whether its failure happened.
    template <class Call>
    void sweep(Failure failure, Call&& call) {
        for (uint64_t n = 1; n <= kMostSteps; ++n) {
            SCOPED_TRACE("failing allocation " + std::to_string(n) +
                         (failure == Failure::Once ? " only" : " and every later one"));
            const int64_t blocksBefore = FailingAllocator::liveBlocks();
            const int32_t hostObjectsBefore = MallocHost::liveObjects();
            const bool hit = call(n, failure);
            EXPECT_EQ(FailingAllocator::liveBlocks(), blocksBefore) << "memory leaked";
            EXPECT_EQ(MallocHost::liveObjects(), hostObjectsBefore) << "host objects leaked";
            if (!hit || HasFailure()) return;
        }
        ADD_FAILURE() << "the call still allocated after " << kMostSteps << " allocations";
    }
};

Outcome loadUnarmed(const std::string& path) {
    Outcome outcome;
    const int32_t valuesBefore = MallocHost::valuesSet();
    IPresetCollection* collection = nullptr;
    outcome.result = loadPresetCollection(path.c_str(), &collection);
    if (outcome.result == OK) {
        outcome.presets = collection->getCount();
        collection->release();
    }
    outcome.valuesSet = MallocHost::valuesSet() - valuesBefore;
    return outcome;
}

// One armed load; true when the planned failure happened.
bool loadArmed(const std::string& path, bool withOut, const Outcome& unarmed, uint64_t n, Failure failure) {
    IPresetCollection* collection = sentinel<IPresetCollection>();
    const int32_t valuesBefore = MallocHost::valuesSet();
    auto result = static_cast<Result>(-1);
    bool escaped = false;
    FailingAllocator::arm(n, failure);
    try {
        result = loadPresetCollection(path.c_str(), withOut ? &collection : nullptr);
    } catch (...) {
        escaped = true;
    }
    const bool hit = FailingAllocator::disarm();

    EXPECT_FALSE(escaped) << "an exception left loadPresetCollection";
    EXPECT_TRUE(result == OK || result == FAILED) << "result " << result;
    if (!hit) {
        EXPECT_EQ(result, unarmed.result) << "a load without failure";
    }
    if (result == OK) {
        // Only a log record may be lost to the failure; the collection is whole.
        EXPECT_EQ(unarmed.result, OK);
        EXPECT_EQ(MallocHost::valuesSet() - valuesBefore, unarmed.valuesSet) << "values lost";
        if (withOut) {
            EXPECT_NE(collection, sentinel<IPresetCollection>());
            if (collection != sentinel<IPresetCollection>() && collection) {
                EXPECT_EQ(collection->getCount(), unarmed.presets);
                collection->release();
            }
        }
    } else {
        EXPECT_EQ(collection, sentinel<IPresetCollection>()) << "FAILED wrote the caller's pointer";
    }
    return hit;
}

TEST_F(OutOfMemory, LoadAnswersOkOrFailedAtEveryAllocation) {
    for (const FaultDocument& document : faultDocuments("oom")) {
        SCOPED_TRACE(document.name);
        const Outcome unarmed = loadUnarmed(document.path);  // also warms up what the runtime caches
        for (const bool withOut : {true, false}) {
            SCOPED_TRACE(withOut ? "with an out-pointer" : "with a null out-pointer");
            for (const Failure failure : {Failure::Once, Failure::FromThenOn}) {
                sweep(failure, [&](uint64_t n, Failure mode) {
                    return loadArmed(document.path, withOut, unarmed, n, mode);
                });
            }
        }
    }
}

TEST_F(OutOfMemory, CreatePresetAnswersOkOrFailedAtEveryAllocation) {
    for (const Failure failure : {Failure::Once, Failure::FromThenOn}) {
        sweep(failure, [](uint64_t n, Failure mode) {
            IPreset* preset = sentinel<IPreset>();
            auto result = static_cast<Result>(-1);
            FailingAllocator::arm(n, mode);
            bool escaped = false;
            try {
                result = createPreset(&preset);
            } catch (...) {
                escaped = true;
            }
            const bool hit = FailingAllocator::disarm();
            EXPECT_FALSE(escaped) << "an exception left createPreset";
            if (result == OK) {
                EXPECT_NE(preset, sentinel<IPreset>());
                if (preset != sentinel<IPreset>() && preset) preset->release();
            } else {
                EXPECT_EQ(result, FAILED);
                EXPECT_EQ(preset, sentinel<IPreset>()) << "FAILED wrote the caller's pointer";
            }
            if (!hit) {
                EXPECT_EQ(result, OK);
            }
            return hit;
        });
    }
}

// The array behind a collection needs memory only when it is full, and then grows
// by half its capacity: an array filled one entry at a time has the capacities
// 1, 2, 3, 4, 6, 9, 13, 19, 28. An append that finds no memory changes nothing.
TEST(ObjectArrayGrowth, AppendNeedsMemoryOnlyWhenFullAndGrowsByHalf) {
    class Entry final : public Kestrin::CObject {};
    std::vector<Kestrin::CObjectPtr<Entry>> entries;
    Varnix::ObjectArray<Entry> array;
    std::vector<uint32_t> fullAt;
    for (uint32_t size = 0; size < 28; ++size) {
        entries.push_back(Kestrin::makeObject<Entry>());
        Entry* entry = entries.back().get();
        FailingAllocator::arm(1, Failure::Once);
        bool threw = false;
        try {
            array.append(entry);
        } catch (const std::bad_alloc&) {
            threw = true;
        }
        EXPECT_EQ(FailingAllocator::disarm(), threw) << "size " << size;
        if (threw) {
            fullAt.push_back(size);
            EXPECT_EQ(array.size(), size) << "a failed append changed the array";
            EXPECT_EQ(entry->addRef(), 2) << "a failed append kept a reference";  // ours and this probe's
            entry->release();
            array.append(entry);
        }
        ASSERT_EQ(array.size(), size + 1);
    }
    EXPECT_EQ(fullAt, (std::vector<uint32_t>{0, 1, 2, 3, 4, 6, 9, 13, 19}));
    for (uint32_t i = 0; i < array.size(); ++i) EXPECT_EQ(array.at(i).get(), entries[i].get()) << "entry " << i;
}

}  // namespace
