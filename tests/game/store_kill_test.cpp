// The save killed with SIGKILL at random moments, many times over: the hive always opens and
// passes SQLite's integrity check, every value holds one complete save's content, and the next
// load runs without an error.

#include "helper_process.h"
#include "record_sets.h"

#include "platform/registry.h"
#include "platform/settings.h"
#include "tests/platform/hive_integrity.h"
#include "tests/platform/temp_registry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <random>
#include <thread>

using namespace zelmo;
using platform::HKEY_CURRENT_USER;

namespace {

using Contents = testing_support::SectionContents;
using testing_support::sectionContents;

void save(const RecordStore &store)
{
    platform::TRegistryIniFile ini(HKEY_CURRENT_USER, "Software");
    store.save(ini);
}

// What a complete save of the record set writes.
Contents savedContents(int set)
{
    TempRegistry elsewhere;
    RecordStore store;
    testing_support::fillRecordSet(store, set);
    save(store);
    return sectionContents();
}

} // namespace

TEST(StoreKilledMidSave, EveryValueIsOneSavesAndTheHiveLoads)
{
    const Contents sets[2] = {savedContents(0), savedContents(1)};
    ASSERT_EQ(sets[0].size(), 66u);
    ASSERT_EQ(sets[1].size(), 66u);

    TempRegistry registry;
    RecordStore first;
    testing_support::fillRecordSet(first, 0);
    const auto started = std::chrono::steady_clock::now();
    save(first);
    const auto oneSave = std::chrono::steady_clock::now() - started;

    // The kill comes after 0 or 1 complete saves, somewhere in (or just after) the next one.
    std::mt19937 random(20240607);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        {
            // Saves set 1 and set 0 in turn, reporting each complete save.
            HelperProcess saver({"save-loop", round % 2 == 0 ? "1" : "0"});
            if (random() % 2 == 1) {
                ASSERT_TRUE(saver.awaitReport()) << "the helper ended before it was killed";
            }
            // Not a wait for something to happen: this picks the moment of the kill.
            const auto wait = oneSave * std::uniform_real_distribution<>(0.0, 1.2)(random);
            std::this_thread::sleep_for(wait);
            ASSERT_TRUE(saver.killNow()) << "the helper ended otherwise than by SIGKILL";
        }

        ASSERT_EQ(integrityCheck(registry.file(HKEY_CURRENT_USER)), "ok");
        const Contents now = sectionContents();
        ASSERT_EQ(now.size(), 66u);
        for (const auto &[name, value] : now) {
            const bool old = value == sets[0].at(name), fresh = value == sets[1].at(name);
            EXPECT_TRUE(old || fresh) << name << " holds neither save's content";
        }

        RecordStore next;
        platform::TRegistryIniFile ini(HKEY_CURRENT_USER, "Software");
        EXPECT_NO_THROW(next.load(ini));
    }
}
