// Host services that fail or misreport during whole loads: every createLogger,
// createDictionary and addItem call failing in turn (with or without an object
// left behind), getInfo reporting wrong types or filling nothing. The load never
// crashes and lets nothing escape (nor what a host operation throws), answers as it does without the fault, leaves
// no host object alive, and gives back exactly the references it took.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "preset_readback.h"
#include "fault_documents.h"
#include "host_test.h"
#include "varnix/varnix.h"

namespace {

using TestHost::FailPlan;
using TestHost::host;
using TestHost::ObjectKind;
using Varnix::FAILED;
using Varnix::IPreset;
using Varnix::IPresetCollection;
using Varnix::OK;
using Varnix::Result;


// What a load produced, gathered while the collection was alive.
struct Loaded {
    // Starts as FAILED, so a load that an exception left early reads as failed with all counts at
    // zero.
    Result result = FAILED;
    bool escaped = false;
    int32_t presets = 0;
    int nullDictionaries = 0;
    // Items whose value was set, summed over the dictionaries of every preset; it stays zero for a
    // load that did not answer OK.
    int valuesSet = 0;
    std::size_t records = 0;
};

// Adds one dictionary to the totals. A null dictionary is counted on its own, because a failed
// createDictionary shows up in the collection as exactly that.
void countDictionary(Kestrin::IDictionary* dictionary, Loaded& loaded) {
    if (!dictionary) {
        ++loaded.nullDictionaries;
        return;
    }
    for (const TestHost::StoredItem& item : host().items(dictionary)) loaded.valuesSet += item.valueSet ? 1 : 0;
}

// The counting happens as a side effect of the callback, through the captured reference; the 0 it
// returns only gives readBackPresets a value to collect. The size check shows that as many presets
// could be read back as getCount reports.
void countPresets(IPresetCollection* collection, Loaded& loaded) {
    loaded.presets = collection->getCount();
    const auto read = TestSupport::readBackPresets(*collection, [&loaded](Kestrin::IDictionary* dictionary) {
        countDictionary(dictionary, loaded);
        return 0;
    });
    EXPECT_EQ(read.size(), static_cast<std::size_t>(loaded.presets));
}

// Runs one whole load and gives the collection back, so live objects and reference calls can be
// judged as soon as this returns. It does not reset the host: the caller must do so first, or
// records of an earlier load would mix with this one's.
Loaded loadAndRelease(const std::string& path) {
    Loaded loaded;
    IPresetCollection* collection = nullptr;
    try {
        loaded.result = loadPresetCollection(path.c_str(), &collection);
    } catch (...) {
        loaded.escaped = true;
        return loaded;
    }
    // Taken before the collection is read back and released, so only what the load itself logged
    // is counted. A failed load keeps this count too.
    loaded.records = host().records().size();
    if (loaded.result == OK && collection) {
        countPresets(collection, loaded);
        collection->release();
    }
    return loaded;
}

// rfind with position 0 can match only at the start of the string, which makes it a prefix test.
int countCalls(const std::string& prefix) {
    int count = 0;
    for (const std::string& call : host().calls()) count += call.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}

// addItem calls are recorded as "addItem <key> <type code>".
int countAddItemsOfType(Kestrin::ItemType type) {
    // The leading space makes the whole last word count: for type 1 the suffix is " 1", which
    // matches "addItem width 1" but not "addItem width 11".
    const std::string suffix = " " + std::to_string(static_cast<int>(type));
    int count = 0;
    for (const std::string& call : host().calls()) {
        // The size is compared first because call.size() - suffix.size() is unsigned and would
        // wrap around for a call shorter than the suffix.
        const bool ofType = call.size() > suffix.size() && call.compare(call.size() - suffix.size(), suffix.size(), suffix) == 0;
        count += call.rfind("addItem ", 0) == 0 && ofType ? 1 : 0;
    }
    return count;
}

// The services whose n-th call is made to fail.
enum class Service { CreateLogger, CreateDictionary, AddItem };

struct ServiceFault {
    const char* name;
    Service service;
    bool leaveObject;  // the failing call still stores an object
};

// createDictionary has no row that leaves an object behind: plan() ignores leaveObject for that
// service, while the balance check would then count an object that was never made.
constexpr ServiceFault kServiceFaults[] = {
    {"createLogger", Service::CreateLogger, false},
    {"createLogger leaving a logger", Service::CreateLogger, true},
    {"createDictionary", Service::CreateDictionary, false},
    {"addItem", Service::AddItem, false},
    {"addItem leaving an item", Service::AddItem, true},
};

// Each turn goes plan, load, then the expectations, which read the call counts and reference
// counts the host gathered during that one load.
class HostFaults : public HostTest {
protected:
    // Prepares the host so that the nth call of one service fails in the next load. The reset
    // comes first: it clears the previous turn's plan and call counts, so nth counts from the
    // first call of this load.
    void plan(const ServiceFault& fault, int nth) {
        host().reset();
        // The same level as the unfaulted load it is compared with; otherwise the record counts
        // could differ without any fault.
        settings().logLevel = 4;
        const FailPlan failing{nth};
        switch (fault.service) {
            case Service::CreateLogger:
                settings().createLogger = failing;
                settings().leaveLoggerOnFailure = fault.leaveObject;
                break;
            case Service::CreateDictionary:
                settings().createDictionary = failing;
                break;
            case Service::AddItem:
                settings().addItem = failing;
                settings().leaveItemOnFailure = fault.leaveObject;
                break;
        }
    }

    // Failed calls count as well, so a result of at least nth means the planned failure was
    // reached.
    static int callsMade(Service service) {
        switch (service) {
            case Service::CreateLogger:
                return host().createLoggerCalls;
            case Service::CreateDictionary:
                return host().createDictionaryCalls;
            case Service::AddItem:
                return host().addItemCalls;
        }
        return 0;
    }

    // Every object the host made was given back once more than it was addRef'ed.
    static void expectReferencesBalanced(const ServiceFault* fault, bool hit) {
        const auto objectsMade = [&](Service service, int calls) {
            // With 5 addItem calls of which the third failed, 4 items were made if it left
            // nothing, and 5 if it left an item that the library must still release. A null fault,
            // or one that was not reached, takes nothing off.
            const bool failedWithoutObject = fault && hit && fault->service == service && !fault->leaveObject;
            return calls - (failedWithoutObject ? 1 : 0);
        };
        const struct {
            ObjectKind kind;
            int made;
        } kinds[] = {
            {ObjectKind::Logger, objectsMade(Service::CreateLogger, host().createLoggerCalls)},
            {ObjectKind::Dictionary, objectsMade(Service::CreateDictionary, host().createDictionaryCalls)},
            {ObjectKind::Item, objectsMade(Service::AddItem, host().addItemCalls)},
        };
        for (const auto& each : kinds) {
            const TestHost::ReferenceCalls calls = host().referenceCalls(each.kind);
            EXPECT_EQ(calls.releases - calls.addRefs, each.made) << "object kind " << static_cast<int>(each.kind);
        }
    }

    // After a failed addItem the item is released, and getInfo is not asked.
    static void expectNoGetInfoAfterFailedAddItem(int nth) {
        const std::vector<std::string> calls = host().calls();
        int addItems = 0;
        for (std::size_t at = 0; at < calls.size(); ++at) {
            // The counter advances only on addItem entries, since the prefix test is evaluated
            // first. With nth 2 the first addItem brings it to 1 and is skipped, the second gets
            // past this line, and later ones are skipped again.
            if (calls[at].rfind("addItem ", 0) != 0 || ++addItems != nth) continue;
            // The failed call may be the last one recorded, with nothing after it to look at.
            if (at + 1 < calls.size()) {
                EXPECT_NE(calls[at + 1], "getInfo") << "after the failed " << calls[at];
            }
        }
    }

    // Valid only after the fault was really hit: it expects a loss, which a load without a failure
    // does not have.
    static void expectFaultEffect(const ServiceFault& fault, const Loaded& loaded, const Loaded& unfaulted) {
        switch (fault.service) {
            case Service::CreateLogger:
                EXPECT_EQ(loaded.records, unfaulted.records - 1) << "exactly the record of that logger is lost";
                break;
            case Service::CreateDictionary:
                // A failed load hands out no collection, so its dictionaries were never counted
                // and there is nothing to compare.
                if (loaded.result == OK) {
                    EXPECT_EQ(loaded.nullDictionaries, 1);
                }
                // The values of the lost dictionary are gone with it, but how many it would have
                // held is not known here, and it may have been empty, so equality is allowed.
                EXPECT_LE(loaded.valuesSet, unfaulted.valuesSet);
                break;
            case Service::AddItem:
                if (loaded.result == OK) {
                    EXPECT_EQ(loaded.valuesSet, unfaulted.valuesSet - 1) << "exactly that item's value is lost";
                }
                break;
        }
    }
};

// The number of calls is not known beforehand, so nth rises until a load makes fewer calls than
// that. If a load makes 5 addItem calls, turns 1 to 5 each meet a failure and turn 6 meets none
// and ends the loop.
TEST_F(HostFaults, EveryServiceCallFailingInTurn) {
    for (const FaultDocument& document : faultDocuments("faults")) {
        SCOPED_TRACE(document.name);
        host().reset();
        settings().logLevel = 4;
        const Loaded unfaulted = loadAndRelease(document.path);
        for (const ServiceFault& fault : kServiceFaults) {
            for (int nth = 1;; ++nth) {
                SCOPED_TRACE(std::string(fault.name) + " call " + std::to_string(nth) + " failing");
                plan(fault, nth);
                const int32_t liveBefore = host().liveObjects();
                const Loaded loaded = loadAndRelease(document.path);
                const bool hit = callsMade(fault.service) >= nth;

                ASSERT_FALSE(loaded.escaped) << "an exception left loadPresetCollection";
                EXPECT_EQ(loaded.result, unfaulted.result);
                EXPECT_EQ(loaded.presets, unfaulted.presets);
                EXPECT_EQ(host().liveObjects(), liveBefore) << "host objects leaked";
                expectReferencesBalanced(&fault, hit);
                // Placed after the general checks, so the last turn, which met no failure, is
                // still compared with the unfaulted load, but before those that expect a loss.
                if (!hit) break;
                expectFaultEffect(fault, loaded, unfaulted);
                if (fault.service == Service::AddItem) expectNoGetInfoAfterFailedAddItem(nth);
                // A failed EXPECT, also one inside a helper, does not leave the test by itself;
                // this ends the sweep at the first faulty turn.
                if (HasFailure()) return;
            }
        }
    }
}

struct InfoFault {
    const char* name;
    // Empty when getInfo's type is not overridden, as in the row that fills nothing.
    std::optional<Kestrin::ItemType> reportedType;
    bool fillsNothing;
};

// A value may be set only when getInfo confirms the type that addItem asked for. If 3 of 10 items
// were requested as String and getInfo always says String, exactly 3 setValue calls are expected;
// the other 7 items stay without a value, and the load still answers OK.
TEST_F(HostFaults, GetInfoMisreportingOnlyWithholdsValues) {
    const InfoFault faults[] = {
        {"always String", Kestrin::ItemType::String, false},
        {"always Binary", Kestrin::ItemType::Binary, false},
        {"always Rational", Kestrin::ItemType::Rational, false},
        {"a type that does not exist", static_cast<Kestrin::ItemType>(7), false},
        {"filling nothing", std::nullopt, true},
    };
    for (const InfoFault& fault : faults) {
        SCOPED_TRACE(fault.name);
        host().reset();
        settings().reportedType = fault.reportedType;
        settings().getInfoFillsNothing = fault.fillsNothing;
        const int32_t liveBefore = host().liveObjects();
        const Loaded loaded = loadAndRelease(VARNIX_EXAMPLES_DIR "/presets.xml");

        ASSERT_FALSE(loaded.escaped);
        EXPECT_EQ(loaded.result, OK);
        EXPECT_EQ(loaded.nullDictionaries, 0);
        // The test of fillsNothing also keeps the empty optional from being dereferenced.
        const int requestedOfThatType = fault.fillsNothing ? 0 : countAddItemsOfType(*fault.reportedType);
        EXPECT_EQ(countCalls("setValue "), requestedOfThatType) << "setValue only where the types agree";
        EXPECT_EQ(loaded.valuesSet, requestedOfThatType);
        EXPECT_EQ(host().liveObjects(), liveBefore) << "host objects leaked";
        expectReferencesBalanced(nullptr, false);
    }
}

TEST_F(HostFaults, EveryServiceFailingAlways) {
    for (const FaultDocument& document : faultDocuments("faults")) {
        SCOPED_TRACE(document.name);
        host().reset();
        const Loaded unfaulted = loadAndRelease(document.path);
        host().reset();
        settings().createLogger = FailPlan{FailPlan::kAlways};
        // The failing calls still hand over objects, so the live-object check below also proves
        // that the library releases what a failed call left.
        settings().leaveLoggerOnFailure = true;
        settings().createDictionary = FailPlan{FailPlan::kAlways};
        settings().addItem = FailPlan{FailPlan::kAlways};
        settings().leaveItemOnFailure = true;
        const int32_t liveBefore = host().liveObjects();
        const Loaded loaded = loadAndRelease(document.path);

        ASSERT_FALSE(loaded.escaped);
        EXPECT_EQ(loaded.result, unfaulted.result);
        EXPECT_EQ(loaded.presets, unfaulted.presets);
        // Each preset has an audio, a video and a container dictionary: 2 presets give 6 nulls,
        // and a failed load gives 0 for its 0 presets.
        EXPECT_EQ(loaded.nullDictionaries, 3 * loaded.presets);
        EXPECT_EQ(loaded.records, 0u);
        // Without a dictionary there is nothing to add items to, so even the planned addItem
        // failure must never be reached.
        EXPECT_EQ(host().calls().size(), std::size_t(host().createLoggerCalls + host().createDictionaryCalls))
            << "nothing but the two services was called";
        EXPECT_EQ(host().liveObjects(), liveBefore) << "host objects leaked";
    }
}

// createLogger answering 0 without a logger: logging is off, and the load is
// what it is with a logger that takes no record.
TEST_F(HostFaults, NoLoggerFromASuccessfulCreateLoggerIsLoggingOff) {
    for (const FaultDocument& document : faultDocuments("faults")) {
        SCOPED_TRACE(document.name);
        host().reset();
        // This baseline has a logger that accepts no record; the load without any logger must
        // match it in everything but the calls made.
        settings().logLevel = -1;
        const Loaded unlogged = loadAndRelease(document.path);
        host().reset();
        settings().noLoggerOnSuccess = true;
        const Loaded loaded = loadAndRelease(document.path);

        ASSERT_FALSE(loaded.escaped);
        EXPECT_EQ(loaded.result, unlogged.result);
        EXPECT_EQ(loaded.presets, unlogged.presets);
        EXPECT_EQ(loaded.valuesSet, unlogged.valuesSet);
        EXPECT_EQ(loaded.records, 0u);
        EXPECT_EQ(countCalls("getLevel"), 0);
        EXPECT_EQ(host().liveObjects(), 0);
    }
}

// A host operation that throws (the library and the host share one unwinder
// here): a logging operation only loses its record; a dictionary operation
// ends the load with FAILED, as memory running out does. Nothing escapes the
// export and every host object is given back.
TEST_F(HostFaults, ThrowingHostOperations) {
    using TestHost::Throwing;
    // loadFails separates the logging operations, whose loss the load survives, from the
    // dictionary operations, which end it.
    const struct {
        const char* name;
        Throwing throwing;
        bool loadFails;
    } cases[] = {
        {"createLogger", Throwing::CreateLogger, false},
        {"getLevel", Throwing::GetLevel, false},
        {"write", Throwing::Write, false},
        {"createDictionary", Throwing::CreateDictionary, true},
        {"addItem", Throwing::AddItem, true},
        {"getInfo", Throwing::GetInfo, true},
        {"setValue", Throwing::SetValue, true},
    };
    for (const FaultDocument& document : faultDocuments("faults")) {
        host().reset();
        const Loaded unfaulted = loadAndRelease(document.path);
        // Only a document that loads, sets values and logs can show the effect of every case; one
        // that fails anyway would answer FAILED whatever was thrown.
        if (unfaulted.result != OK || unfaulted.valuesSet == 0 || unfaulted.records == 0) continue;
        SCOPED_TRACE(document.name);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " throwing");
            host().reset();
            settings().throwing = c.throwing;
            const Loaded loaded = loadAndRelease(document.path);

            ASSERT_FALSE(loaded.escaped) << "an exception left loadPresetCollection";
            if (c.loadFails) {
                EXPECT_EQ(loaded.result, FAILED);
            } else {
                EXPECT_EQ(loaded.result, OK);
                EXPECT_EQ(loaded.presets, unfaulted.presets);
                EXPECT_EQ(loaded.valuesSet, unfaulted.valuesSet);
                // The throw is not limited to one call, so no record at all gets through,
                // whichever of the three logging operations throws.
                EXPECT_EQ(loaded.records, 0u);
            }
            EXPECT_EQ(host().liveObjects(), 0) << "host objects leaked";
        }
    }
}

}  // namespace
