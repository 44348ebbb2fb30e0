/*
 * Exercises the registry layer within one process on temporary hives: the Hive class with its
 * keys, values and case rules, hivePath's choice of file from the environment, the errors for
 * files that are no hive or cannot be opened, and the TRegistry, TRegIniFile and TRegistryIniFile
 * wrappers over it. Each test makes a TempRegistry first so hives land in its folder. A Hive
 * opened in a nested block is closed there before the file is read back or another object opens
 * it. The expected error texts are the layer's Japanese messages, compared exactly.
 */
#include "platform/registry.h"
#include "platform/settings.h"
#include "temp_registry.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace platform;
using namespace platform::registry;

using Names = std::vector<std::string>;

TEST(Hive, DeletesAKeyWithAllItsSubkeysAndValues)
{
    TempRegistry reg;
    Hive hive(HKEY_LOCAL_MACHINE);
    // "zelmo_dan2" shares the prefix, so the delete must not remove keys that merely start with
    // the deleted name.
    for (const char *key : {"Software\\zelmo_dan\\a\\b", "Software\\zelmo_dan\\c",
                            "Software\\zelmo_dan2", "Software\\other"})
        hive.createKey(key);
    hive.writeValue("Software\\zelmo_dan", "Path", stringValue("/opt/zelmo"));
    hive.writeValue("Software\\zelmo_dan\\a\\b", "Deep", dwordValue(1));
    hive.writeValue("Software\\zelmo_dan2", "Kept", dwordValue(2));

    // The upper-case spelling still matches, and the delete takes the subkeys a\b and c and every
    // value with it.
    EXPECT_TRUE(hive.deleteKey("Software\\ZELMO_DAN"));
    EXPECT_FALSE(hive.keyExists("Software\\zelmo_dan"));
    EXPECT_FALSE(hive.keyExists("Software\\zelmo_dan\\a\\b"));
    EXPECT_EQ(hive.readValue("Software\\zelmo_dan\\a\\b", "Deep"), std::nullopt);
    // The order follows the names, not creation, since "zelmo_dan2" was created before "other".
    EXPECT_EQ(hive.subKeyNames("Software"), (Names{"other", "zelmo_dan2"}));
    EXPECT_EQ(hive.readValue("Software\\zelmo_dan2", "Kept"), dwordValue(2));

    // Keys made again after a delete start empty.
    hive.createKey("Software\\zelmo_dan\\a\\b");
    // A value from before the delete does not come back with the recreated key.
    EXPECT_EQ(hive.readValue("Software\\zelmo_dan\\a\\b", "Deep"), std::nullopt);

    EXPECT_FALSE(hive.deleteKey("Software\\absent"));
    // The root path and a path with an empty component are refused, deleting nothing.
    EXPECT_FALSE(hive.deleteKey(""));
    EXPECT_FALSE(hive.deleteKey("Software\\\\zelmo_dan"));
    EXPECT_TRUE(hive.keyExists("Software"));
}

TEST(Hive, NamesCompareWithoutCaseAndKeepTheirSpelling)
{
    TempRegistry reg;
    Hive hive(HKEY_CURRENT_USER);
    // The leading backslash is ignored; the second call differs only in case, so it adds only the
    // last key under the existing ones.
    hive.createKey("\\Software\\Ｚｅｌｍｏ\\ÄÖÜ");
    hive.createKey("software\\ｚｅｌｍｏ\\äöü\\ΣΟΦΊΑ");
    // Case folding reaches full-width, Latin-1 and Greek letters.
    EXPECT_TRUE(hive.keyExists("SOFTWARE\\ＺＥＬＭＯ\\äÖü\\σοφία"));
    // The first spelling is kept, not the later lower-case one.
    EXPECT_EQ(hive.subKeyNames(""), Names{"Software"});
    EXPECT_EQ(hive.subKeyNames("Software\\zelmo"), Names{}) << "full-width is not ASCII";
    EXPECT_EQ(hive.subKeyNames("software\\ｚｅｌｍｏ"), Names{"ÄÖÜ"});

    hive.writeValue("Software", "SoundPlay", stringValue("1"));
    hive.writeValue("Software", "Ärger", dwordValue(1));
    // Writing under the upper-case name replaces the data but keeps the name as first written.
    hive.writeValue("Software", "SOUNDPLAY", stringValue("0"));
    EXPECT_EQ(hive.valueNames("Software"), (Names{"SoundPlay", "Ärger"}));
    EXPECT_EQ(hive.readValue("software", "soundplay"), stringValue("0"));
    EXPECT_EQ(hive.readValue("Software", "äRGER"), dwordValue(1));
    EXPECT_TRUE(hive.deleteValue("Software", "ärger"));
    // The second delete finds nothing and returns false.
    EXPECT_FALSE(hive.deleteValue("Software", "ärger"));
}

TEST(Hive, KeepsAnyBytesAndTypeCode)
{
    TempRegistry reg;
    Hive hive(HKEY_CURRENT_USER);
    hive.createKey("Software\\zelmo_dan");
    // Not valid UTF-8; the bytes must come back unchanged.
    const std::string path = "/home/u/\xff\xfe latin1 \xe9t\xe9/ゼルモ団";
    hive.writeValue("Software\\zelmo_dan", "Path", stringValue(path));
    // An arbitrary type code is stored and returned as is.
    hive.writeValue("Software\\zelmo_dan", "Odd", Value{0x12345678, {0, 1, 2}});
    // Empty data reads back as a present value, not as nothing.
    hive.writeValue("Software\\zelmo_dan", "Empty", Value{REG_BINARY, {}});
    // A name with an invalid byte is still matched without case on its ASCII letters.
    hive.writeValue("Software\\zelmo_dan", "bad \xff name", dwordValue(9));

    // TRegIniFile reads the same value as section zelmo_dan, ident Path, under Software.
    EXPECT_EQ(TRegIniFile(HKEY_CURRENT_USER, "Software").ReadString("zelmo_dan", "Path", "x"),
              path);
    EXPECT_EQ(hive.readValue("Software\\zelmo_dan", "Odd"), (Value{0x12345678, {0, 1, 2}}));
    EXPECT_EQ(hive.readValue("Software\\zelmo_dan", "Empty"), (Value{REG_BINARY, {}}));
    EXPECT_EQ(hive.readValue("Software\\zelmo_dan", "BAD \xff NAME"), dwordValue(9));
}

TEST(Hive, WritingNeedsAnExistingKey)
{
    TempRegistry reg;
    Hive hive(HKEY_CURRENT_USER);
    // A write to a missing key throws and does not even create the hive file.
    EXPECT_THROW(hive.writeValue("Software\\none", "x", dwordValue(1)), Error);
    EXPECT_FALSE(std::filesystem::exists(reg.file(HKEY_CURRENT_USER)));
    // A path with an empty component throws, and the hive stays writable afterwards.
    EXPECT_THROW(hive.createKey("Software\\\\double"), Error);
    EXPECT_TRUE(hive.writable());
}

TEST(Hive, AMissingFileIsAnEmptyHiveAndReadsCreateNothing)
{
    TempRegistry reg;
    Hive hive(HKEY_LOCAL_MACHINE);
    // The root key exists even while there is no file.
    EXPECT_TRUE(hive.keyExists(""));
    EXPECT_FALSE(hive.keyExists("SOFTWARE"));
    EXPECT_EQ(hive.readValue("SOFTWARE", "x"), std::nullopt);
    EXPECT_EQ(hive.subKeyNames(""), Names{});
    EXPECT_EQ(hive.valueNames("SOFTWARE"), Names{});
    EXPECT_FALSE(hive.deleteValue("SOFTWARE", "x"));
    EXPECT_FALSE(hive.deleteKey("SOFTWARE"));
    TRegistry registry(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(registry.OpenKey("SOFTWARE", false));
    EXPECT_EQ(registry.ReadString("x"), "");
    // None of these reads or failed opens created a file.
    EXPECT_TRUE(std::filesystem::is_empty(reg.dir()));
}

TEST(HivePath, FollowsTheEnvironment)
{
    {
        TempRegistry reg;
        EXPECT_EQ(hivePath(HKEY_CURRENT_USER), reg.dir() / "hkcu.db");
        EXPECT_EQ(hivePath(HKEY_LOCAL_MACHINE), reg.dir() / "hklm.db");
    }
    // With ZELMO_REGISTRY_DIR gone, the user hive follows XDG_CONFIG_HOME, then HOME/.config,
    // while the machine hive takes a fixed system path.
    ScopedEnv noDir("ZELMO_REGISTRY_DIR", nullptr);
    ScopedEnv home("HOME", "/home/someone");
    {
        ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
        EXPECT_EQ(hivePath(HKEY_CURRENT_USER), "/cfg/zelmo_dan/hkcu.db");
    }
    ScopedEnv noConfig("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(hivePath(HKEY_CURRENT_USER), "/home/someone/.config/zelmo_dan/hkcu.db");
    EXPECT_EQ(hivePath(HKEY_LOCAL_MACHINE), "/var/lib/zelmo_dan/hklm.db");
}

namespace {

// Returns the message of a BadHiveFile after checking its kind, or "no error" when nothing is
// thrown so the comparison fails visibly; other exceptions pass through.
std::string errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const BadHiveFile &e) {
        EXPECT_EQ(e.kind(), ErrorKind::Registry);
        return e.what();
    }
    return "no error";
}

// A hive holding some data whose pages after the first are then overwritten.
std::string damagedHive(const std::filesystem::path &file)
{
    {
        Hive hive(HKEY_CURRENT_USER);
        hive.createKey("Software\\zelmo_dan");
        // A 20000-byte value makes the file reach past offset 4096.
        hive.writeValue("Software\\zelmo_dan", "Path", stringValue(std::string(20000, 'p')));
    }
    std::string bytes = readFile(file);
    // Everything from offset 4096 on is overwritten while the first page stays intact, so the file
    // still starts like a valid database.
    for (std::size_t i = 4096; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(0xa5);
    return bytes;
}

} // namespace

TEST(Hive, AFileThatIsNoHiveGivesAClearErrorAndStaysAsItIs)
{
    TempRegistry reg;
    const auto file = reg.file(HKEY_CURRENT_USER);
    // In the user's language: which file, that it was kept, and what to do.
    const std::string explained =
        "設定ファイル「" + file.string() +
        "」は壊れているか、設定ファイルではありません。\n"
        "ファイルには手を加えず、そのまま残してあります。"
        "このファイルを別の場所へ移すと、新しい設定ファイルで始め直せます。";
    // A genuine SQLite database, just not one holding a hive.
    std::string otherDb;
    {
        sqlite3 *db = nullptr;
        sqlite3_open((reg.dir() / "other.db").c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE t(a); INSERT INTO t VALUES (1)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        otherDb = readFile(reg.dir() / "other.db");
    }
    // Plain text, a foreign database and a damaged hive must all give the same explanation.
    const std::string contents[] = {"these are notes, not a database\n" + std::string(600, 'x'),
                                    otherDb, damagedHive(file)};
    for (const auto &bytes : contents) {
        writeFile(file, bytes);
        // Each step opens a fresh object, so reads and writes alike meet the bad file at open
        // time.
        for (auto step : std::initializer_list<std::function<void()>>{
                 [] { Hive(HKEY_CURRENT_USER).keyExists("Software\\zelmo_dan"); },
                 [] { Hive(HKEY_CURRENT_USER).readValue("Software\\zelmo_dan", "Path"); },
                 [] { Hive(HKEY_CURRENT_USER).createKey("Software\\new"); },
                 [] { Hive(HKEY_CURRENT_USER).deleteKey("Software\\zelmo_dan"); },
                 [] {
                     TRegistryIniFile(HKEY_CURRENT_USER, "Software")
                         .ReadInteger("zelmo_dan", "HiScoreEigo", 0);
                 },
                 [] {
                     TRegistryIniFile(HKEY_CURRENT_USER, "Software")
                         .WriteBool("zelmo_dan", "SoundPlay", true);
                 },
             }) {
            EXPECT_EQ(errorOf(step), explained);
        }
        // The failed opens neither altered the file nor left a rollback journal.
        EXPECT_EQ(readFile(file), bytes);
        EXPECT_FALSE(std::filesystem::exists(file.string() + "-journal"));
    }
}

TEST(TRegistry, OpensWithoutCreatingAndReadsStrings)
{
    TempRegistry reg;
    {
        Hive hive(HKEY_CURRENT_USER);
        hive.createKey("Software\\zelmo_dan\\sub");
        hive.writeValue("Software\\zelmo_dan", "Path",
                        stringValue(std::string_view("/opt/z\0tail", 11)));
        // An expandable string is returned without expansion.
        hive.writeValue("Software\\zelmo_dan", "Exp", stringValue("%HOME%/z", REG_EXPAND_SZ));
        // String data without a terminating NUL is still read whole.
        hive.writeValue("Software\\zelmo_dan", "NoNul", Value{REG_SZ, {'a', 'b'}});
        hive.writeValue("Software\\zelmo_dan", "Num", dwordValue(1));
    }
    TRegistry registry(HKEY_CURRENT_USER);
    // With no key open, reads give an empty text.
    EXPECT_EQ(registry.ReadString("Path"), "") << "no key open";
    // With false, OpenKey does not create the missing key.
    EXPECT_FALSE(registry.OpenKey("Software\\nothing", false));
    EXPECT_FALSE(Hive(HKEY_CURRENT_USER).keyExists("Software\\nothing"));
    EXPECT_TRUE(registry.OpenKey("\\Software", false));
    // A relative path is resolved below the key already open, without case.
    EXPECT_TRUE(registry.OpenKey("ZELMO_DAN", false)) << "below the open key";
    EXPECT_EQ(registry.ReadString("path"), "/opt/z");
    EXPECT_EQ(registry.ReadString("Exp"), "%HOME%/z");
    EXPECT_EQ(registry.ReadString("NoNul"), "ab");
    EXPECT_EQ(registry.ReadString("Missing"), "");
    // A dword read as a string throws an Error naming the value.
    try {
        registry.ReadString("Num");
        ADD_FAILURE() << "no error";
    } catch (const Error &e) {
        EXPECT_STREQ(e.what(), "'Num' のデータ型が不正です");
    }
    // With true, the missing keys below the open key are created.
    EXPECT_TRUE(registry.OpenKey("sub\\new", true));
    EXPECT_TRUE(Hive(HKEY_CURRENT_USER).keyExists("Software\\zelmo_dan\\sub\\new"));
    // After CloseKey, reads again give an empty text.
    registry.CloseKey();
    EXPECT_EQ(registry.ReadString("Path"), "");
    // The whole subtree goes; a second delete finds nothing and returns false.
    EXPECT_TRUE(registry.DeleteKey("Software\\zelmo_dan"));
    EXPECT_FALSE(registry.DeleteKey("Software\\zelmo_dan"));
}

TEST(TRegIniFile, ReadsWithADefaultAndErasesASection)
{
    TempRegistry reg;
    TRegIniFile ini(HKEY_CURRENT_USER, "Software");
    // A missing value gives the default, and erasing a missing section creates no file.
    EXPECT_EQ(ini.ReadString("zelmo_dan", "Path", "none"), "none");
    ini.EraseSection("zelmo_dan");
    EXPECT_FALSE(std::filesystem::exists(reg.file(HKEY_CURRENT_USER)));
    {
        Hive hive(HKEY_CURRENT_USER);
        hive.createKey("Software\\zelmo_dan\\deeper");
        hive.writeValue("Software\\zelmo_dan", "Path", stringValue("/opt/zelmo"));
        hive.writeValue("Software\\zelmo_dan\\deeper", "x", dwordValue(1));
    }
    // The section name is matched without case.
    EXPECT_EQ(ini.ReadString("ZELMO_DAN", "Path", "none"), "/opt/zelmo");
    EXPECT_EQ(ini.ReadString("zelmo_dan", "Other", "none"), "none");
    // Erasing removes the section with its subkeys but leaves its parent.
    ini.EraseSection("zelmo_dan");
    EXPECT_FALSE(Hive(HKEY_CURRENT_USER).keyExists("Software\\zelmo_dan"));
    EXPECT_TRUE(Hive(HKEY_CURRENT_USER).keyExists("Software"));
}

TEST(Hive, AHiveThatCannotBeOpenedFailsCleanly)
{
    TempRegistry reg;
    // A directory where the hive file should be makes every open fail.
    std::filesystem::create_directory(reg.file(HKEY_CURRENT_USER));
    Hive hive(HKEY_CURRENT_USER);
    try {
        hive.readValue("Software", "x");
        ADD_FAILURE() << "no error";
    } catch (const Error &e) {
        EXPECT_EQ(e.kind(), ErrorKind::Registry);
        // rfind at position 0 tests only the prefix, so further detail may follow the message.
        EXPECT_EQ(std::string(e.what()).rfind("設定ファイル「" +
                                                  reg.file(HKEY_CURRENT_USER).string() +
                                                  "」を使えませんでした。\nファイルを開けません。",
                                              0),
                  0u)
            << e.what();
    }
    // deleteKey reports this failure by returning false rather than throwing.
    EXPECT_FALSE(hive.deleteKey("Software"));
    try {
        // The write needs the section's key, so the failure surfaces as a key-creation error.
        TRegistryIniFile(HKEY_CURRENT_USER, "Software").WriteBool("zelmo_dan", "SoundPlay", true);
        ADD_FAILURE() << "no error";
    } catch (const Error &e) {
        EXPECT_STREQ(e.what(), "キー zelmo_dan の作成に失敗しました");
    }
}
