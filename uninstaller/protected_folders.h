#pragma once
// The folders the removal never deletes, nor any folder that holds one: the system's standard
// folders, the user's home, XDG base and user folders, the registry's folders and every mount
// point. Each is kept as its real path (every link resolved).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace uninstaller {

struct ProtectedFolder
{
    std::filesystem::path real;
    // What the folder is, as the message names it ("ホームフォルダ").
    std::string_view kind;
};

// The path with every link resolved as far as it exists, the rest normalised.
std::filesystem::path realPath(const std::filesystem::path &path);

// The protected folders of this user and this system, as they are now.
std::vector<ProtectedFolder> protectedFolders();

// Why a folder, given by its real path, must not be deleted: it is or holds a protected folder,
// or it lies on another file system than its parent. Empty when it may be deleted.
std::string protection(const std::filesystem::path &real,
                       const std::vector<ProtectedFolder> &folders);

} // namespace uninstaller
