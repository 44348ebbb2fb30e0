// The removal run by the real window as an unprivileged user (setpriv when the tests run as
// root) on a temporary tree: the protected folders it refuses, the spellings of an installation
// it still deletes, the failures it reports, and the uninstall entry it may not delete.

#include "installation.h"

#include "platform/registry.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "runnable_copy.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace testing_support;

namespace testing_support {
// gtest finds this overload by argument-dependent lookup in Message's namespace and uses it to
// print mismatched messages as {caption | text}.
void PrintTo(const Message &m, std::ostream *out)
{
    *out << "{" << m.caption << " | " << m.text << "}";
}
} // namespace testing_support

namespace {
// Must match the ids written in asNobody and the uid and gid in the tmpfs options of the mount
// script.
constexpr unsigned nobody = 65534;
// The trailing space lets this be put directly before "env". --clear-groups drops root's
// supplementary groups, so only the nobody identity is left.
const std::string asNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";

bool runningAsRoot()
{
    return geteuid() == 0;
}

bool haveSetpriv()
{
    // std::system returns the shell's status, which is 0 only when command -v finds setpriv on the
    // PATH.
    return std::system("command -v setpriv >/dev/null") == 0;
}

void writeFile(const fs::path &path, const std::string &content = "keep")
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << content;
}

// status stays -1 when popen fails or when the helper does not exit normally.
struct RemovalRun
{
    int status = -1;
    std::vector<Message> messages;
};

// Runs the helper's removal in the folder `work`, as nobody when the tests run as root, with
// the environment's extra settings, after the command words of `prefix`.
RemovalRun runRemoval(const fs::path &work, const std::string &environment,
                      const std::string &prefix = {})
{
    const RunnableCopy helper(UNZELMO_TEST_HELPER);
    // The shell first changes into work, so relative Path values resolve there. The prefix comes
    // before the setpriv words, so wrappers such as unshare still run as root and only the helper
    // loses privilege.
    const std::string command = "cd '" + work.string() + "' && " + prefix +
                                (runningAsRoot() ? asNobody : std::string()) + "env " +
                                environment + " '" + helper.path().string() + "' remove";
    RemovalRun run;
    // Only the helper's standard output is read; the dialogs it would show come back through that
    // output and are decoded below.
    FILE *pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    std::string output;
    char buffer[4096];
    // Reads in 4096-byte chunks until fread returns 0, at end of output or on an error.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    const int status = pclose(pipe);
    // pclose gives a wait status; WEXITSTATUS only has meaning after a normal exit, so a helper
    // killed by a signal is recorded as -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.messages = decodeMessages(output);
    return run;
}

// A user's tree: the home with every XDG base and user folder (the cache at its default, the
// state and the videos outside the home, the desktop one folder deeper), the registry's folder,
// an installation, and a marker file in each protected folder.
struct Tree
{
    TempEnvironment environment;
    // Members are initialised in declaration order, so environment must stay above root. Resolving
    // root once gives paths without links or dots, which matches the resolved folders named in
    // refusal reasons.
    fs::path root = fs::canonical(environment.root());
    Installation at;

    fs::path home() const { return root / "home"; }
    fs::path config() const { return home() / ".config"; }
    fs::path data() const { return home() / ".local" / "share"; }
    fs::path cache() const { return home() / ".cache"; }
    fs::path state() const { return root / "state"; }
    fs::path runtime() const { return root / "run"; }
    fs::path stuff() const { return home() / "Stuff"; }
    fs::path desktop() const { return stuff() / "Desk"; }
    fs::path user(const char *name) const { return home() / name; }
    fs::path videos() const { return root / "media" / "videos"; }
    fs::path registry() const { return root / "registry"; }
    fs::path work() const { return root / "work"; }

    std::vector<fs::path> protectedFolders() const
    {
        // There are fifteen protected folders. Each one gets a keep.txt marker, and losing any
        // marker counts as a failure of every row.
        return {home(),
                config(),
                data(),
                cache(),
                state(),
                runtime(),
                desktop(),
                user("Documents"),
                user("Downloads"),
                user("Music"),
                user("Pictures"),
                user("Public"),
                user("Templates"),
                videos(),
                registry()};
    }

    Tree()
    {
        // Most entries are $HOME-relative, Public has a trailing slash and videos is absolute
        // outside the home, so the parser must accept each of these spellings.
        writeFile(config() / "user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Stuff/Desk\"\n"
                                               "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n"
                                               "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
                                               "XDG_MUSIC_DIR=\"$HOME/Music\"\n"
                                               "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n"
                                               "XDG_PUBLICSHARE_DIR=\"$HOME/Public/\"\n"
                                               "XDG_TEMPLATES_DIR=\"$HOME/Templates\"\n"
                                               "XDG_VIDEOS_DIR=\"" +
                                                   videos().string() + "\"\n");
        for (const fs::path &folder : protectedFolders())
            writeFile(folder / "keep.txt");
        fs::create_directories(work() / "relative" / "dir");
        // The installation is made last, after the protected folders and their markers already
        // exist.
        at = install(root);
    }

    std::vector<fs::path> lostMarkers() const
    {
        std::vector<fs::path> lost;
        for (const fs::path &folder : protectedFolders()) {
            if (!fs::exists(folder / "keep.txt"))
                lost.push_back(folder / "keep.txt");
        }
        return lost;
    }

    RemovalRun remove(const std::string &prefix = {}) const
    {
        // When the tests run as root, the tree is handed over to nobody so the unprivileged helper
        // can delete in it. The runtime folder is set to owner-only access, as the XDG spec
        // requires of a runtime directory.
        if (runningAsRoot()) {
            handOver(root, nobody);
            fs::permissions(runtime(), fs::perms::owner_all);
        }
        // Unsetting XDG_CACHE_HOME makes the cache fall back to ~/.cache. LC_ALL=C.UTF-8 keeps
        // system reasons such as "Permission denied" in the untranslated text the rows expect.
        return runRemoval(work(),
                          "-u XDG_CACHE_HOME LC_ALL=C.UTF-8 XDG_STATE_HOME='" + state().string() +
                              "' XDG_RUNTIME_DIR='" + runtime().string() + "'",
                          prefix);
    }
};

Message folderMessage(const std::string &folder, const std::string &reason)
{
    // The caption is followed by two lines: the folder as written in Path, then the reason.
    return {"フォルダの削除エラー",
            "フォルダ「" + folder + "」を削除できませんでした。\n" + reason};
}

// The reason when Path is the protected folder itself; holds below is used when Path contains one.
std::string is(const char *kind, const fs::path &folder)
{
    return kind + ("「" + folder.string() + "」です。");
}

std::string holds(const char *kind, const fs::path &folder)
{
    return kind + ("「" + folder.string() + "」を含んでいます。");
}

// Every step but the folder's ran; the folder named by the installer stays.
const Presence folderStays{false, false, false, true, false, true};
// Every step ran, the folder included; only the last flag stays set, as in every expectation here.
const Presence allGone{false, false, false, false, false, true};

struct PathCase
{
    const char *name;
    // Builds the Path value from a fresh Tree, because each row's paths lie in its own temporary
    // folder.
    std::function<std::string(const Tree &)> path;
    // The second line of the message, the reason; none: no message.
    std::function<std::optional<std::string>(const Tree &)> reason;
    // Refusal is the common outcome, so rows that delete the installation must set allGone
    // themselves.
    Presence after = folderStays;
    std::function<void(const Tree &)> prepare = nullptr;
    // Further checks after the removal.
    std::function<void(const Tree &)> check = nullptr;
    // A folder of this system, whose entries must all stay.
    const char *systemFolder = nullptr;
};

std::function<std::optional<std::string>(const Tree &)> silent()
{
    return [](const Tree &) { return std::nullopt; };
}

using FolderOf = std::function<fs::path(const Tree &)>;

FolderOf userDir(const char *name)
{
    return [name](const Tree &t) { return t.user(name); };
}

// A row whose Path is a protected folder itself.
PathCase itself(const char *name, const char *kind, const FolderOf &folder)
{
    // The path and the reason come from the same getter, so the message names exactly the folder
    // that was written.
    return {name, [folder](const Tree &t) { return folder(t).string(); },
            [kind, folder](const Tree &t) { return is(kind, folder(t)); }};
}

PathCase systemCase(const char *path)
{
    // The reason uses the canonical form, so a system folder that is itself a link is reported by
    // its target. The later positional fields keep folderStays and leave prepare and check empty.
    return {path,
            [path](const Tree &) { return std::string(path); },
            [path](const Tree &) { return is("システムのフォルダ", fs::canonical(path)); },
            folderStays,
            nullptr,
            nullptr,
            path};
}

std::vector<fs::path> entriesOf(const fs::path &folder)
{
    std::vector<fs::path> entries;
    for (const auto &entry : fs::directory_iterator(folder))
        entries.push_back(entry.path());
    return entries;
}

std::string installation(const Tree &t, const std::string &suffix = {})
{
    // The suffix is appended as text, so trailing separators and dots reach the helper
    // unnormalised.
    return t.at.folder.string() + suffix;
}
} // namespace

TEST(UnprivilegedUser, PathCasesThroughTheRemoval)
{
    // Without setpriv a root test run would delete with root's rights, so the check would prove
    // nothing.
    if (runningAsRoot() && !haveSetpriv())
        GTEST_SKIP() << "needs setpriv to run the uninstaller as another user";
    const std::vector<PathCase> cases = {
        {"home", [](const Tree &t) { return t.home().string(); },
         [](const Tree &t) { return is("ホームフォルダ", t.home()); }},
        {"home with a trailing backslash", [](const Tree &t) { return t.home().string() + "\\"; },
         [](const Tree &t) { return is("ホームフォルダ", t.home()); }},
        {"home as home/.", [](const Tree &t) { return t.home().string() + "/."; },
         [](const Tree &t) { return is("ホームフォルダ", t.home()); }},
        {"home through ..", [](const Tree &t) { return (t.home() / ".local" / "..").string(); },
         [](const Tree &t) { return is("ホームフォルダ", t.home()); }},
        {"home through a link in the path",
         [](const Tree &t) { return (t.root / "loop" / "home").string(); },
         [](const Tree &t) { return is("ホームフォルダ", t.home()); }, folderStays,
         [](const Tree &t) { fs::create_symlink(t.root, t.root / "loop"); }},
        itself("config", "設定のフォルダ", &Tree::config),
        itself("data", "データのフォルダ", &Tree::data),
        itself("cache by default", "キャッシュのフォルダ", &Tree::cache),
        itself("state", "状態のフォルダ", &Tree::state),
        itself("runtime", "実行時のフォルダ", &Tree::runtime),
        itself("desktop", "デスクトップのフォルダ", &Tree::desktop),
        itself("documents", "ドキュメントのフォルダ", userDir("Documents")),
        itself("download", "ダウンロードのフォルダ", userDir("Downloads")),
        itself("music", "音楽のフォルダ", userDir("Music")),
        itself("pictures", "画像のフォルダ", userDir("Pictures")),
        itself("public share", "公開のフォルダ", userDir("Public")),
        itself("templates", "テンプレートのフォルダ", userDir("Templates")),
        itself("videos outside the home", "ビデオのフォルダ", &Tree::videos),
        itself("registry", "レジストリのフォルダ", &Tree::registry),
        {"ancestor of the desktop", [](const Tree &t) { return t.stuff().string(); },
         [](const Tree &t) { return holds("デスクトップのフォルダ", t.desktop()); }},
        {"the whole tree", [](const Tree &t) { return t.root.string(); },
         [](const Tree &t) { return holds("ホームフォルダ", t.home()); }},
        {"link to the documents", [](const Tree &t) { return (t.root / "docs").string(); },
         [](const Tree &t) { return is("ドキュメントのフォルダ", t.user("Documents")); },
         folderStays,
         [](const Tree &t) { fs::create_directory_symlink(t.user("Documents"), t.root / "docs"); }},
        {"link chain to the registry", [](const Tree &t) { return (t.root / "first").string(); },
         [](const Tree &t) { return is("レジストリのフォルダ", t.registry()); }, folderStays,
         [](const Tree &t) {
             // The chain is first, a relative link to second, which points to the registry. The
             // relative target is resolved against the folder that holds the link, so both hops
             // must be followed.
             fs::create_directory_symlink(t.registry(), t.root / "second");
             fs::create_symlink("second", t.root / "first");
         }},
        {"relative", [](const Tree &) { return std::string("relative\\dir"); },
         [](const Tree &) { return std::string("絶対パスではありません。"); }},
        {"empty", [](const Tree &) { return std::string(); }, silent()},
        {"a drive letter", [](const Tree &) { return std::string("C:\\Program Files\\zelmo_dan"); },
         silent()},
        {"through a folder that is not there",
         [](const Tree &t) { return (t.home() / "gone" / ".." / "..").string(); }, silent()},
        systemCase("/usr"),
        systemCase("/etc/"),
        systemCase("/var/lib"),
        systemCase("/usr/local/bin"),
        systemCase("/lib"),
        {"installation", [](const Tree &t) { return installation(t); }, silent(), allGone},
        {"installation/./", [](const Tree &t) { return installation(t, "/./"); }, silent(),
         allGone},
        {"installation//", [](const Tree &t) { return installation(t, "//"); }, silent(), allGone},
        {"installation/", [](const Tree &t) { return installation(t, "/"); }, silent(), allGone},
        {"installation\\", [](const Tree &t) { return installation(t, "\\"); }, silent(), allGone},
        {"installation/data/..", [](const Tree &t) { return installation(t, "/data/.."); },
         silent(), allGone},
        {"installation spelled //./ inside",
         [](const Tree &t) { return (t.root / "apps").string() + "//./zelmo_dan"; }, silent(),
         allGone},
        {"installation in ~/.local/opt",
         [](const Tree &t) { return (t.home() / ".local" / "opt" / "zelmo_dan").string(); },
         silent(), folderStays,
         [](const Tree &t) {
             // A copy of the installation under ~/.local/opt must be deletable even though it sits
             // inside the home. Its sibling other must survive, and the original folder stays
             // because Path does not name it.
             fs::create_directories(t.home() / ".local" / "opt");
             fs::copy(t.at.folder, t.home() / ".local" / "opt" / "zelmo_dan",
                      fs::copy_options::recursive);
             writeFile(t.home() / ".local" / "opt" / "other" / "keep.txt");
         },
         [](const Tree &t) {
             EXPECT_FALSE(fs::exists(t.home() / ".local" / "opt" / "zelmo_dan"));
             EXPECT_TRUE(fs::exists(t.home() / ".local" / "opt" / "other" / "keep.txt"));
         }},
        {"read-only subfolder", [](const Tree &t) { return installation(t); },
         [](const Tree &t) {
             // The reason is the first entry that could not be unlinked, followed by the system's
             // error text.
             return "「" + (t.at.folder / "data" / "deeper" / "kanji.txt").string() +
                    "」: Permission denied";
         },
         folderStays,
         [](const Tree &t) {
             // Removing write permission from deeper stops its entries from being unlinked, so the
             // removal fails partway.
             fs::permissions(t.at.folder / "data" / "deeper",
                             fs::perms::owner_read | fs::perms::owner_exec);
         },
         [](const Tree &t) {
             EXPECT_TRUE(fs::exists(t.at.folder / "data" / "deeper" / "kanji.txt"));
             // Write permission is restored so the temporary tree can still be cleaned up.
             fs::permissions(t.at.folder / "data" / "deeper", fs::perms::owner_all);
         }},
    };
    for (const PathCase &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.systemFolder && !fs::is_directory(c.systemFolder)) {
            std::printf("skipped \"%s\": no such folder on this system\n", c.name);
            continue;
        }
        // Each row gets a fresh tree, so what one row deletes cannot affect another.
        Tree tree;
        const std::string path = c.path(tree);
        // The Path string needs no links to exist, so it is written before prepare creates them.
        writeString(false, settingsKey, "Path", path);
        if (c.prepare)
            c.prepare(tree);
        const std::vector<fs::path> systemEntries =
            c.systemFolder ? entriesOf(c.systemFolder) : std::vector<fs::path>{};

        const RemovalRun run = tree.remove();

        EXPECT_EQ(run.status, 0) << "0: completed without an error message";
        std::vector<Message> expected;
        if (const std::optional<std::string> reason = c.reason(tree))
            expected.push_back(folderMessage(platform::nativePath(path).string(), *reason));
        EXPECT_EQ(run.messages, expected);
        const Presence after = presence(tree.root);
        EXPECT_EQ(after, c.after) << describe(after);
        EXPECT_EQ(tree.lostMarkers(), std::vector<fs::path>{});
        if (c.check)
            c.check(tree);
        if (c.systemFolder) {
            EXPECT_EQ(entriesOf(c.systemFolder), systemEntries);
        }
        for (const Message &m : run.messages) {
            // Each caption and text must survive a round trip through CP932, so a dialog in that
            // code page loses no character.
            for (const std::string &text : {m.caption, m.text}) {
                const std::u16string wide = platform::utf8ToUtf16(text);
                EXPECT_EQ(platform::fromCp932(platform::toCp932(wide)), wide) << text;
            }
        }
    }
}

// A shortcut that cannot be deleted is reported with the system's reason; the other shortcut,
// the folder and the entries still go.
TEST(UnprivilegedUser, AShortcutThatCannotBeDeletedIsReported)
{
    if (runningAsRoot() && !haveSetpriv())
        GTEST_SKIP() << "needs setpriv to run the uninstaller as another user";
    Tree tree;
    const fs::path desktop = tree.at.desktopShortcut.parent_path();
    // A read-only desktop folder stops the shortcut inside it from being unlinked, so that step
    // alone fails.
    fs::permissions(desktop, fs::perms::owner_read | fs::perms::owner_exec);

    const RemovalRun run = tree.remove();

    // Permissions are restored before the checks, so the temporary tree can be removed even if an
    // expectation fails.
    fs::permissions(desktop, fs::perms::owner_all);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.messages, (std::vector<Message>{{"ファイルの削除エラー",
                                                   "ファイル「" + tree.at.desktopShortcut.string() +
                                                       "」を削除できませんでした。\n"
                                                       "Permission denied"}}));
    const Presence after = presence(tree.root);
    // Only the flag for the undeletable shortcut stays set; every other step still ran.
    EXPECT_EQ(after, (Presence{false, true, false, false, false, true})) << describe(after);
}

// A tmpfs mounted inside the installation, in a mount namespace of the test's own: the folder
// that holds the mount point stays, and so does the file on the mounted file system. The space
// in the mount point's name is written escaped in the system's list of mounts.
TEST(UnprivilegedUser, AFolderHoldingAMountPointIsRefused)
{
    if (!runningAsRoot() || !haveSetpriv())
        GTEST_SKIP() << "needs root and setpriv to mount a file system and run as another user";
    Tree tree;
    const fs::path mount = tree.at.folder / "data" / "mounted here";
    fs::create_directories(mount);
    // The probe mounts a tmpfs in a throwaway mount namespace. The namespace ends with the
    // command, so nothing stays mounted, and private propagation keeps the mount from reaching the
    // host.
    const std::string probe = "unshare -m --propagation private mount -t tmpfs zelmo_probe '" +
                              mount.string() + "' 2>/dev/null";
    if (std::system(probe.c_str()) != 0)
        GTEST_SKIP() << "this system does not let the test mount a tmpfs in a mount namespace";
    // In the namespace: a tmpfs for nobody with a file on it, the removal, then the file.
    const fs::path script = tree.work() / "in_namespace.sh";
    // The script mounts a tmpfs owned by nobody, writes a file on it and runs the rest of its
    // arguments. It exits 96 if the mount fails and 97 if the file is gone afterwards, so the
    // helper's own status is passed on only when both hold.
    writeFile(script, R"(m="$1"; shift
mount -t tmpfs -o mode=0755,uid=65534,gid=65534 zelmo_test "$m" || exit 96
echo keep > "$m/keep.txt"
"$@"; rc=$?
test -f "$m/keep.txt" || rc=97
exit $rc
)");
    // unshare and the script run as root in the prefix, ahead of setpriv, so the helper runs as
    // nobody inside the namespace that holds the mount.
    const std::string prefix =
        "unshare -m --propagation private sh '" + script.string() + "' '" + mount.string() + "' ";

    const RemovalRun run = tree.remove(prefix);

    EXPECT_EQ(run.status, 0) << "96: no mount; 97: the file on the mounted file system went";
    EXPECT_EQ(run.messages,
              std::vector<Message>{folderMessage(tree.at.folder.string(),
                                                 holds("マウントポイント", fs::canonical(mount)))});
    const Presence after = presence(tree.root);
    EXPECT_EQ(after, folderStays) << describe(after);
    EXPECT_TRUE(fs::exists(tree.at.folder / "readme.txt"));
}

// The uninstall entry lies in a hive the user may read but not write: the removal of everything
// else goes through, the entry stays, and no message is shown.
TEST(UnprivilegedUser, UninstallEntryStaysWithoutAMessage)
{
    if (!runningAsRoot() || !haveSetpriv())
        GTEST_SKIP() << "needs root and setpriv to run the uninstaller as another user";
    TempEnvironment environment;
    install(environment.root());
    handOver(environment.root(), nobody);
    const fs::path machineHive = platform::registry::hivePath(platform::HKEY_LOCAL_MACHINE);
    // lchown changes the hive file itself without following a link. Owned by root with mode 0644,
    // the hive can be read by nobody but not written.
    ASSERT_EQ(lchown(machineHive.c_str(), 0, 0), 0);
    fs::permissions(machineHive, fs::perms::owner_read | fs::perms::owner_write |
                                     fs::perms::group_read | fs::perms::others_read);

    // No Tree is built here, so the helper runs with the inherited environment in the
    // environment's root.
    const RemovalRun run = runRemoval(environment.root(), "");

    EXPECT_EQ(run.status, 0) << "0: completed without a message; 3: a message was shown";
    EXPECT_EQ(run.messages, std::vector<Message>{});
    const Presence after = presence(environment.root());
    EXPECT_EQ(after, (Presence{false, false, false, false, true, true})) << describe(after);
    platform::registry::Hive machine(platform::HKEY_LOCAL_MACHINE);
    // The deep subkey is still there, so the uninstall entry was left in place rather than partly
    // deleted.
    EXPECT_TRUE(machine.keyExists(std::string(uninstallKey) + "\\Details\\Deep"));
}
