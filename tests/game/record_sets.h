#pragma once
// Two sets of settings and records in which every one of the 66 stored values differs, for the
// tests that interrupt a save: whatever a value holds afterwards must be one set's or the other's.
// And what the store's section of HKEY_CURRENT_USER holds, to compare before and after.

#include "game/categories.h"
#include "game/store.h"

#include "platform/registry.h"

#include <map>
#include <set>
#include <string>

namespace testing_support {

using SectionContents = std::map<std::string, platform::registry::Value>;

// Every value of the section, by name.
inline SectionContents sectionContents()
{
    const std::string section = "Software\\zelmo_dan";
    platform::registry::Hive hive(platform::HKEY_CURRENT_USER);
    SectionContents contents;
    for (const std::string &name : hive.valueNames(section))
        contents[name] = hive.readValue(section, name).value();
    return contents;
}

// The names of the values that differ between the two, or that only one of them holds.
inline std::set<std::string> changedNames(const SectionContents &before,
                                          const SectionContents &after)
{
    std::set<std::string> names;
    for (const auto &[name, value] : before)
        if (auto found = after.find(name); found == after.end() || found->second != value)
            names.insert(name);
    for (const auto &[name, value] : after)
        if (!before.contains(name))
            names.insert(name);
    return names;
}

// Fills a fresh store with set 0 or set 1.
inline void fillRecordSet(zelmo::RecordStore &store, int set)
{
    const bool first = set == 0;
    store.SoundPlay = first;
    store.ArrayJyunban = !first;
    for (int k = 0; k < zelmo::CategoryCount; ++k) {
        const std::int32_t base = first ? 100 : 7000;
        store.book(k, base + k, base + 2 * k + 1, base + 3 * k, (first ? 1 + k : 40 + k) / 86400.0);
    }
}

} // namespace testing_support
