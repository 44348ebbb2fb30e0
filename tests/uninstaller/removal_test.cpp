/*
 * Runs the uninstaller's removal functions in the test process on a temporary environment. It
 * covers the shortcut path built from a folder, the refusal of the root folder, links that must be
 * removed as links rather than followed, and empty shell-folder values. Each test installs into
 * the fixture's environment and edits registry values through the test helpers. It then calls the
 * removal and checks what is left on disk and what was reported. The fixture sends error reports
 * and message boxes into two vectors, so a test can assert that nothing was shown.
 */
#include "installation.h"

#include "platform/guard.h"
#include "platform/messagebox.h"
#include "uninstaller/removal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace testing_support;

namespace {
class RemovalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The hooks are set before each test so that any report or dialog raised during removal is
        // recorded instead of shown. The answerer always returns Ok, so no confirmation can block
        // a test.
        platform::setErrorReporter([this](const std::string &text) { reported.push_back(text); });
        platform::setMessageAnswerer(
            [this](std::string_view text, std::string_view, platform::MessageButtons) {
                shown.emplace_back(text);
                return platform::MessageResult::Ok;
            });
    }
    void TearDown() override
    {
        // Both hooks capture this, so they are cleared here to keep them from outliving the
        // fixture.
        platform::setErrorReporter(nullptr);
        platform::setMessageAnswerer(nullptr);
    }

    // Used to place marker files that must survive a removal; the content itself is never checked.
    static void writeFile(const fs::path &path, const std::string &content = "keep")
    {
        // std::ofstream does not create missing folders, so the parents are made first; the
        // temporary stream closes at the end of the statement.
        fs::create_directories(path.parent_path());
        std::ofstream(path) << content;
    }

    TempEnvironment environment;
    std::vector<std::string> reported;
    std::vector<std::string> shown;
};
} // namespace

TEST_F(RemovalTest, ShortcutPathIsTheFolderWithTheShortcutName)
{
    // A backslash is appended even after a slash-separated folder. An empty folder gives an empty
    // result rather than a bare shortcut name, which would otherwise sit at the root.
    EXPECT_EQ(uninstaller::shortcutPath("/home/u/Desktop"), "/home/u/Desktop\\ゼルモ団.lnk");
    EXPECT_EQ(uninstaller::shortcutPath("C:\\Users\\u\\Desktop"),
              "C:\\Users\\u\\Desktop\\ゼルモ団.lnk");
    EXPECT_EQ(uninstaller::shortcutPath(""), "");
}

TEST_F(RemovalTest, WindowsStyleValuesNameNativePlaces)
{
    const Installation at = install(environment.root());
    // Rewrites a native slash path into the backslash form a registry value would hold, to show
    // that removal maps such values back to the real places.
    auto windowsStyle = [](const fs::path &path) {
        std::string text = path.string();
        std::replace(text.begin(), text.end(), '/', '\\');
        return text;
    };
    writeString(false, shellFoldersKey, "Desktop", windowsStyle(at.desktopShortcut.parent_path()));
    // A trailing backslash is added to Path, as an installer might write it; it must still name
    // the installation folder.
    writeString(false, settingsKey, "Path", windowsStyle(at.folder) + "\\");

    uninstaller::removeInstallation();

    EXPECT_EQ(presence(environment.root()), (Presence{false, false, false, false, false, true}));
    // No report and no dialog means that every step found its target despite the foreign spelling.
    EXPECT_TRUE(reported.empty());
    EXPECT_TRUE(shown.empty());
}

// The root in every spelling is refused without touching it; the cases that delete or refuse
// other folders run as an unprivileged user (unprivileged_test.cpp).
TEST_F(RemovalTest, TheRootFolderIsNeverDeletable)
{
    // Doubled separators, a backslash, a trailing '.' and a '..' above the root all reduce to '/',
    // so each must be refused with the same reason and with no folder returned.
    for (const char *path : {"/", "\\", "//", "\\.", "/..", "/./"}) {
        const uninstaller::FolderCheck check = uninstaller::deletableFolder(path);
        EXPECT_FALSE(check.folder.has_value()) << path;
        EXPECT_EQ(check.refusal, "ルートフォルダ「/」です。") << path;
    }
}

TEST_F(RemovalTest, LinksNamedByTheValuesAreRemovedAsLinks)
{
    const Installation at = install(environment.root());
    const fs::path outside = environment.root() / "outside";
    writeFile(outside / "precious.txt");
    writeFile(outside / "sub" / "deeper.txt");
    fs::remove(at.desktopShortcut);
    // The desktop shortcut is replaced by a link to an outside file, and Path is set to name a
    // link to an outside folder.
    fs::create_symlink(outside / "precious.txt", at.desktopShortcut);
    const fs::path linkedFolder = environment.root() / "linked_install";
    fs::create_symlink(outside, linkedFolder);
    writeString(false, settingsKey, "Path", linkedFolder.string());

    uninstaller::removeInstallation();

    // symlink_status inspects the link itself; plain exists would follow it to the target, which
    // must survive.
    EXPECT_FALSE(fs::exists(fs::symlink_status(linkedFolder)));
    EXPECT_FALSE(fs::exists(fs::symlink_status(at.desktopShortcut)));
    EXPECT_TRUE(fs::exists(outside / "precious.txt"));
    EXPECT_TRUE(fs::exists(outside / "sub" / "deeper.txt"));
    // The real installation folder stays because Path now names the link, not the folder.
    EXPECT_TRUE(fs::exists(at.folder / "readme.txt"));
    EXPECT_TRUE(reported.empty());
    EXPECT_TRUE(shown.empty());
}

TEST_F(RemovalTest, LinksInsideTheFolderAreNotFollowed)
{
    const Installation at = install(environment.root());
    const fs::path outside = environment.root() / "outside";
    writeFile(outside / "precious.txt");
    // Three links inside the installation point outward, to a folder, to a file and to the home;
    // removal must unlink them without descending into their targets.
    fs::create_symlink(outside, at.folder / "data" / "to_outside");
    fs::create_symlink(outside / "precious.txt", at.folder / "precious_link.txt");
    fs::create_symlink(environment.home(), at.folder / "to_home");

    uninstaller::removeInstallation();

    EXPECT_FALSE(presence(environment.root()).folder);
    EXPECT_TRUE(fs::exists(outside / "precious.txt"));
    EXPECT_TRUE(presence(environment.root()).neighboursIntact);
}

// With an empty Shell Folders value no shortcut is looked for at the root.
TEST_F(RemovalTest, AnEmptyShellFolderValueIsNotTakenAsTheRoot)
{
    // Empty values would otherwise be joined with the shortcut name into a path at the root; like
    // shortcutPath(""), the result must stay empty.
    writeString(false, shellFoldersKey, "Desktop", "");
    writeString(false, shellFoldersKey, "Programs", "");
    uninstaller::RemovalTexts texts;
    uninstaller::readShortcutPaths(texts);
    EXPECT_EQ(texts.desktopShortcut, "");
    EXPECT_EQ(texts.programsShortcut, "");
}
