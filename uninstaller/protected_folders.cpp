/*
 * Collects the folders the removal must not delete and judges a candidate against them.
 * protectedFolders gathers each folder as its real path through add and realPath: the root, linked
 * entries of the system parents, the homes, the XDG and user folders, the registry hive folders
 * and the mount points. protection tests a resolved candidate in a fixed order and returns the
 * first reason it finds, in Japanese, or an empty string.
 */
#include "protected_folders.h"

#include "platform/registry.h"
#include "platform/system.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <system_error>

namespace fs = std::filesystem;

namespace uninstaller {

namespace {
constexpr std::string_view rootKind = "ルートフォルダ";
constexpr std::string_view systemKind = "システムのフォルダ";

// The folders whose every entry is one of the system's standard folders.
constexpr std::array<std::string_view, 4> systemParents = {"/", "/usr", "/var", "/usr/local"};

struct UserFolderName
{
    std::string_view key;
    std::string_view kind;
};
constexpr std::array<UserFolderName, 7> userFolderNames = {{
    {"DOCUMENTS", "ドキュメントのフォルダ"},
    {"DOWNLOAD", "ダウンロードのフォルダ"},
    {"MUSIC", "音楽のフォルダ"},
    {"PICTURES", "画像のフォルダ"},
    {"PUBLICSHARE", "公開のフォルダ"},
    {"TEMPLATES", "テンプレートのフォルダ"},
    {"VIDEOS", "ビデオのフォルダ"},
}};

// Empty paths are skipped, so a folder the platform does not name adds no entry.
void add(std::vector<ProtectedFolder> &folders, const fs::path &path, std::string_view kind)
{
    if (!path.empty())
        folders.push_back({realPath(path), kind});
}

// An entry of a system folder that is a link to a folder elsewhere ("/home" leading to
// "/data/home") protects where it leads; the entries themselves are below their parent.
void addLinkedSystemFolders(std::vector<ProtectedFolder> &folders)
{
    for (std::string_view parent : systemParents) {
        std::error_code ec;
        // Errors go into ec instead of being thrown: a parent that cannot be read, or a failed
        // step, just ends the walk of that parent.
        for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code kindError;
            // is_symlink looks at the entry itself and is_directory follows it, so only links to
            // folders count; a failure of either counts as false.
            if (it->is_symlink(kindError) && it->is_directory(kindError))
                add(folders, it->path(), systemKind);
        }
    }
}

bool isSameOrBelow(const fs::path &inner, const fs::path &outer)
{
    // Compares element by element and is true when outer is a prefix of inner, so "/home" holds
    // "/home/ann" but not "/homework", whose element differs.
    auto [end, unused] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return end == outer.end();
}

bool isDirectlyBelowASystemParent(const fs::path &real)
{
    // The root has no relative path and is excluded; each parent is resolved, so "/usr/lib"
    // counts, while "/usr/lib/x" does not.
    return real.has_relative_path() &&
           std::any_of(systemParents.begin(), systemParents.end(), [&](std::string_view parent) {
               return real.parent_path() == realPath(parent);
           });
}

bool onAnotherFileSystemThanItsParent(const fs::path &real)
{
    struct stat own = {};
    struct stat parent = {};
    return real.has_relative_path() && stat(real.c_str(), &own) == 0 &&
           stat(real.parent_path().c_str(), &parent) == 0 && own.st_dev != parent.st_dev;
}

std::string quoted(const fs::path &path)
{
    return "「" + path.string() + "」";
}
} // namespace

fs::path realPath(const fs::path &path)
{
    std::error_code ec;
    fs::path real = fs::weakly_canonical(path, ec);
    if (ec)
        real = path.lexically_normal();
    // A trailing separator leaves an empty filename; dropping it makes "/opt/zelmo/" compare equal
    // to "/opt/zelmo", and the root stays as it is.
    if (!real.has_filename() && real.has_relative_path())
        real = real.parent_path();
    return real;
}

std::vector<ProtectedFolder> protectedFolders()
{
    std::vector<ProtectedFolder> folders;
    add(folders, "/", rootKind);
    addLinkedSystemFolders(folders);
    add(folders, platform::homeFolder(), "ホームフォルダ");
    // The password database's home is added too, so both count when they differ; a missing entry
    // or an empty home adds nothing.
    if (const passwd *entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
        add(folders, entry->pw_dir, "ホームフォルダ");
    add(folders, platform::configHome(), "設定のフォルダ");
    add(folders, platform::dataHome(), "データのフォルダ");
    add(folders, platform::cacheHome(), "キャッシュのフォルダ");
    add(folders, platform::stateHome(), "状態のフォルダ");
    add(folders, platform::runtimeFolder(), "実行時のフォルダ");
    add(folders, platform::desktopFolder(), "デスクトップのフォルダ");
    for (const UserFolderName &name : userFolderNames)
        add(folders, platform::userFolder(name.key), name.kind);
    for (platform::RootKey root : {platform::HKEY_CURRENT_USER, platform::HKEY_LOCAL_MACHINE})
        add(folders, platform::registry::hivePath(root).parent_path(), "レジストリのフォルダ");
    // The system lists mount points as real paths already; resolving them again would reach
    // into each mounted file system, and a server that no longer answers would hang the removal.
    for (const fs::path &point : platform::mountPoints())
        folders.push_back({point.lexically_normal(), "マウントポイント"});
    return folders;
}

std::string protection(const fs::path &real, const std::vector<ProtectedFolder> &folders)
{
    // The exact match comes first, so the message says the folder is protected rather than that it
    // holds itself; with duplicates the first listed kind names it.
    for (const ProtectedFolder &folder : folders) {
        if (folder.real == real)
            return std::string(folder.kind) + quoted(folder.real) + "です。";
    }
    if (isDirectlyBelowASystemParent(real))
        return std::string(systemKind) + quoted(real) + "です。";
    for (const ProtectedFolder &folder : folders) {
        // Protected folder first, candidate second: this refuses a candidate that holds one, such
        // as "/home" holding "/home/ann".
        if (isSameOrBelow(folder.real, real))
            return std::string(folder.kind) + quoted(folder.real) + "を含んでいます。";
    }
    if (onAnotherFileSystemThanItsParent(real))
        return "親フォルダとは別のファイルシステムにあります。";
    return {};
}

} // namespace uninstaller
