/*
 * Checks where the system layer finds the user's folders and how the registry shows them. Each
 * test builds a fake home whose HOME and XDG variables point into a temporary folder. The folder
 * functions are then read back against paths below that home. The desktop and named user folders
 * come from a user-dirs.dirs file. The base folders come from their variables. The Shell Folders
 * registry values are supplied from those same folders until the user hive writes its own.
 */
#include "platform/settings.h"
#include "platform/system.h"
#include "temp_registry.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;
using namespace platform::registry;

namespace {

// The same path, with its leading backslash, is given both to TRegistry::OpenKey and to Hive's
// methods.
constexpr const char *shellFolders = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\"
                                     "Shell Folders";

// A home folder with its own XDG configuration and data folders.
struct FakeHome
{
    // The members are built in order: dir exists before the variables point into it. They are
    // destroyed in reverse, so the variables are put back before the folder goes.
    TempDir dir;
    ScopedEnv home{"HOME", dir.path().c_str()};
    ScopedEnv config{"XDG_CONFIG_HOME", (dir.path() / "cfg").c_str()};
    ScopedEnv data{"XDG_DATA_HOME", (dir.path() / "data").c_str()};

    void userDirs(const std::string &text)
    {
        // XDG_CONFIG_HOME points at cfg, but nothing creates that folder until a test writes a
        // user-dirs.dirs file into it.
        std::filesystem::create_directories(dir.path() / "cfg");
        writeFile(dir.path() / "cfg" / "user-dirs.dirs", text);
    }
};

} // namespace

TEST(SystemFolders, DesktopComesFromTheUserDirs)
{
    struct Case
    {
        const char *file;     // nullptr: no user-dirs.dirs
        std::string expected; // below the home folder unless absolute
    };
    // Trailing blanks and a CRLF are tolerated, and an escaped quote is kept. "$HOME/" is the home
    // itself. A relative value, or one starting "$HOMEX", is not a $HOME path and falls back to
    // "Desktop".
    const Case cases[] = {
        {nullptr, "Desktop"},
        {"# "
         "comment\nXDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n",
         "Schreibtisch"},
        {"  XDG_DESKTOP_DIR=\"/srv/desk top\"  \r\n", "/srv/desk top"},
        {"XDG_DESKTOP_DIR=\"$HOME/a\\\"b/デスクトップ\"\n", "a\"b/デスクトップ"},
        {"XDG_DESKTOP_DIR=\"$HOME/\"\n", ""},
        {"XDG_DESKTOP_DIR=\"Desktop-relative\"\n", "Desktop"},
        {"XDG_DESKTOP_DIR=\"$HOMEX/x\"\n", "Desktop"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        // A fresh home for each case keeps the previous case's user-dirs.dirs out of the next one.
        FakeHome home;
        if (c.file)
            home.userDirs(c.file);
        // An absolute expectation stands as is, an empty one is the home itself, and any other is
        // joined below it. For example, "Schreibtisch" becomes home/Schreibtisch.
        auto expected = c.expected.starts_with('/') ? std::filesystem::path(c.expected)
                        : c.expected.empty()        ? home.dir.path()
                                                    : home.dir.path() / c.expected;
        EXPECT_EQ(desktopFolder(), expected);
    }
}

// Each base folder is its variable when that is an absolute path, else its default below the
// home; the runtime folder has no default.
TEST(SystemFolders, XdgBaseFoldersFollowTheirVariables)
{
    FakeHome home;
    const std::filesystem::path h = home.dir.path();
    struct Case
    {
        const char *variable;
        std::filesystem::path (*folder)();
        std::filesystem::path byDefault;
    };
    // XDG_RUNTIME_DIR has an empty default, so with no usable variable runtimeFolder returns an
    // empty path.
    const Case cases[] = {
        {"XDG_CONFIG_HOME", configHome, h / ".config"},
        {"XDG_DATA_HOME", dataHome, h / ".local" / "share"},
        {"XDG_CACHE_HOME", cacheHome, h / ".cache"},
        {"XDG_STATE_HOME", stateHome, h / ".local" / "state"},
        {"XDG_RUNTIME_DIR", runtimeFolder, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.variable);
        {
            // Each variable is tried in three states: absolute (used), relative (ignored, as if
            // unset) and unset.
            ScopedEnv set(c.variable, "/elsewhere/xdg");
            EXPECT_EQ(c.folder(), "/elsewhere/xdg");
        }
        {
            ScopedEnv relative(c.variable, "relative/xdg");
            EXPECT_EQ(c.folder(), c.byDefault);
        }
        ScopedEnv unset(c.variable, nullptr);
        EXPECT_EQ(c.folder(), c.byDefault);
    }
}

TEST(SystemFolders, UserFoldersAreOnlyThoseTheUserDirsName)
{
    FakeHome home;
    // Unlike the desktop, a user folder has no default: with no user-dirs.dirs it is an empty
    // path.
    EXPECT_EQ(userFolder("DOCUMENTS"), "");
    home.userDirs("XDG_DOCUMENTS_DIR=\"$HOME/Dokumente/\"\nXDG_VIDEOS_DIR=\"/srv/videos\"\n");
    // The trailing slash of "$HOME/Dokumente/" must be dropped. A std::filesystem::path with a
    // trailing slash does not compare equal to one without it.
    EXPECT_EQ(userFolder("DOCUMENTS"), home.dir.path() / "Dokumente");
    EXPECT_EQ(userFolder("VIDEOS"), "/srv/videos");
    EXPECT_EQ(userFolder("MUSIC"), "");
}

// The list is read from /proc, a mount point of its own everywhere (the root need not be one:
// in a chroot it is a plain folder).
TEST(SystemFolders, MountPointsIncludeTheProcFileSystem)
{
    const std::vector<std::filesystem::path> points = mountPoints();
    EXPECT_NE(std::find(points.begin(), points.end(), "/proc"), points.end());
}

TEST(SystemFolders, ProgramsIsTheApplicationsFolder)
{
    FakeHome home;
    // The folder follows XDG_DATA_HOME, and falls back to ~/.local/share when that variable is
    // unset.
    EXPECT_EQ(programsFolder(), home.dir.path() / "data" / "applications");
    ScopedEnv noData("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(programsFolder(), home.dir.path() / ".local" / "share" / "applications");
}

TEST(SystemFolders, TheUserHiveSuppliesShellFoldersItLacks)
{
    TempRegistry reg;
    FakeHome home;
    home.userDirs("XDG_DESKTOP_DIR=\"$HOME/Arbeitsfläche\"\n");
    const auto desktop = (home.dir.path() / "Arbeitsfläche").string();
    const auto programs = (home.dir.path() / "data" / "applications").string();

    TRegistry registry(HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.OpenKey(shellFolders, false));
    EXPECT_EQ(registry.ReadString("Desktop"), desktop);
    // Value names are matched regardless of case: "programs" finds the supplied "Programs".
    EXPECT_EQ(registry.ReadString("programs"), programs);
    // Reading the supplied values writes nothing: the user hive's file is still absent.
    EXPECT_FALSE(std::filesystem::exists(reg.file(HKEY_CURRENT_USER)));

    Hive hive(HKEY_CURRENT_USER);
    hive.createKey("Software\\zelmo_dan");
    // The key name "software" matches regardless of case. Microsoft is listed because the supplied
    // Shell Folders key lies below it.
    EXPECT_EQ(hive.subKeyNames("software"), (std::vector<std::string>{"Microsoft", "zelmo_dan"}));
    EXPECT_EQ(hive.valueNames(shellFolders), (std::vector<std::string>{"Desktop", "Programs"}));

    hive.createKey(shellFolders);
    // A written Desktop value overrides the supplied one, while Programs is still supplied from
    // the system.
    hive.writeValue(shellFolders, "Desktop", stringValue("/elsewhere"));
    EXPECT_EQ(registry.ReadString("Desktop"), "/elsewhere");
    EXPECT_EQ(registry.ReadString("Programs"), programs);
    // The written Desktop replaces the supplied one in the list rather than appearing twice.
    EXPECT_EQ(hive.valueNames(shellFolders), (std::vector<std::string>{"Desktop", "Programs"}));
    EXPECT_EQ(hive.readValue(shellFolders, "Programs"), std::optional(stringValue(programs)));

    TRegistry machine(HKEY_LOCAL_MACHINE);
    // Only the user hive supplies Shell Folders; the local machine hive has no such key.
    EXPECT_FALSE(machine.OpenKey(shellFolders, false));
}
