/*
 * Carries out the removal one step at a time: it reads the shortcut paths, then reads the
 * installation path and erases the settings key. It then deletes the two shortcuts, the
 * installation folder after the protection checks, and the uninstall entry. Each refusal or failed
 * deletion becomes one message box with a file or folder caption. removeInstallation guards each
 * step so that a failing one does not stop the next.
 */
#include "removal.h"

#include "protected_folders.h"

#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/settings.h"
#include "platform/shell.h"

#include <system_error>

namespace fs = std::filesystem;

namespace uninstaller {

namespace {
constexpr std::string_view shellFoldersKey =
    "\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr std::string_view uninstallKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\zelmo_dan";
constexpr std::string_view shortcutName = "\\ゼルモ団.lnk";

constexpr std::string_view folderCaption = "フォルダの削除エラー";
constexpr std::string_view fileCaption = "ファイルの削除エラー";

// The path without "." names and without doubled or trailing separators; ".." stays, since the
// system resolves it after the link before it.
fs::path spelledPlainly(const fs::path &path)
{
    // Iteration yields one element per name and an empty one for a trailing separator, so
    // "/opt/./zelmo/" becomes "/opt/zelmo".
    fs::path plain;
    for (const fs::path &part : path) {
        if (!part.empty() && part != ".")
            plain /= part;
    }
    return plain;
}

// The system's reason why a deletion failed, naming the entry that stayed when it is not the
// one that was to be deleted.
std::string failureReason(const fs::path &target, const platform::DeleteResult &result)
{
    const std::string reason = result.error.message();
    // The entry is named only when the deletion stopped at something inside the target.
    if (result.failedEntry.empty() || result.failedEntry == target)
        return reason;
    return "「" + result.failedEntry.string() + "」: " + reason;
}

void reportUndeleted(std::string_view caption, std::string_view what, const fs::path &path,
                     const std::string &reason)
{
    const std::string text =
        std::string(what) + "「" + path.string() + "」を削除できませんでした。\n" + reason;
    platform::showMessage(text, caption, platform::MessageButtons::Ok);
}
} // namespace

std::string shortcutPath(std::string_view folder)
{
    if (folder.empty())
        return {};
    return std::string(folder) + std::string(shortcutName);
}

void readShortcutPaths(RemovalTexts &texts)
{
    platform::TRegistry registry(platform::HKEY_CURRENT_USER);
    registry.OpenKey(shellFoldersKey, false);
    texts.desktopShortcut = shortcutPath(registry.ReadString("Desktop"));
    texts.programsShortcut = shortcutPath(registry.ReadString("Programs"));
}

void readFolderAndEraseSettings(RemovalTexts &texts)
{
    platform::TRegIniFile settings(platform::HKEY_CURRENT_USER, "Software");
    // The path is read before the key is erased, since the key holds it; the default is an empty
    // text.
    texts.installationFolder = settings.ReadString("zelmo_dan", "Path", "");
    settings.EraseSection("zelmo_dan");
}

void deleteShortcut(const std::string &path)
{
    if (path.empty())
        return;
    const fs::path file = platform::nativePath(path);
    // A shortcut that is not there is no failure and shows no message.
    if (!platform::fileExists(file))
        return;
    if (const platform::DeleteResult result = platform::deleteForGood(file); !result)
        reportUndeleted(fileCaption, "ファイル", file, failureReason(file, result));
}

FolderCheck deletableFolder(std::string_view pathValue)
{
    const fs::path path = spelledPlainly(platform::nativePath(pathValue));
    // Refused before anything is resolved; an empty Path value spells an empty path, which is not
    // absolute.
    if (!path.is_absolute())
        return {std::nullopt, "絶対パスではありません。"};
    std::error_code ec;
    // canonical needs the whole path to exist and resolves every link, so protection judges the
    // folder actually reached.
    const fs::path real = fs::canonical(path, ec);
    if (ec)
        return {std::nullopt, ec.message()};
    if (std::string refusal = protection(real, protectedFolders()); !refusal.empty())
        return {std::nullopt, refusal};
    // A path ending in ".." has no name of its own to keep, so the fully resolved folder is used.
    if (path.filename() == "..")
        return {real, {}};
    const fs::path parent = fs::canonical(path.parent_path(), ec);
    if (ec)
        return {std::nullopt, ec.message()};
    // Only the parent is resolved and the last name kept: with /opt a link to /srv and zelmo a
    // link, "/opt/zelmo" gives "/srv/zelmo", and the link is deleted, not its target.
    return {parent / path.filename(), {}};
}

void deleteInstallationFolder(const std::string &pathValue)
{
    const fs::path given = platform::nativePath(pathValue);
    if (!platform::directoryExists(given))
        return;
    const FolderCheck check = deletableFolder(pathValue);
    if (!check.folder) {
        reportUndeleted(folderCaption, "フォルダ", given, check.refusal);
        return;
    }
    if (const platform::DeleteResult result = platform::deleteForGood(*check.folder); !result)
        reportUndeleted(folderCaption, "フォルダ", given, failureReason(*check.folder, result));
}

void deleteUninstallEntry() noexcept
{
    // Every exception is swallowed, so a failure such as missing rights leaves the entry in place
    // without a message.
    try {
        platform::TRegistry registry(platform::HKEY_LOCAL_MACHINE);
        registry.DeleteKey(uninstallKey);
    } catch (...) {
    }
}

void removeInstallation()
{
    RemovalTexts texts;
    platform::guarded([&] { readShortcutPaths(texts); });
    platform::guarded([&] { readFolderAndEraseSettings(texts); });
    platform::guarded([&] { deleteShortcut(texts.desktopShortcut); });
    platform::guarded([&] { deleteShortcut(texts.programsShortcut); });
    platform::guarded([&] { deleteInstallationFolder(texts.installationFolder); });
    // Left unguarded, since it catches its own errors.
    deleteUninstallEntry();
}

} // namespace uninstaller
