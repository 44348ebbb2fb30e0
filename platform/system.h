#pragma once
// Folders the desktop system provides: the user's home, the XDG base and user folders (the
// desktop among them), the folder of the user's application launchers as the Shell Folders
// values name it, and the mount points of the file system.

#include <filesystem>
#include <string_view>
#include <vector>

namespace platform {

// The user's home folder: $HOME, else the password database's entry.
std::filesystem::path homeFolder();
// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
std::filesystem::path configHome();
// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
std::filesystem::path dataHome();
// $XDG_CACHE_HOME when it is an absolute path, else ~/.cache.
std::filesystem::path cacheHome();
// $XDG_STATE_HOME when it is an absolute path, else ~/.local/state.
std::filesystem::path stateHome();
// $XDG_RUNTIME_DIR when it is an absolute path, else empty: it has no default.
std::filesystem::path runtimeFolder();
// XDG_<name>_DIR of $XDG_CONFIG_HOME/user-dirs.dirs (name "DESKTOP", "DOCUMENTS", ...), without
// a trailing separator; empty when the file names none.
std::filesystem::path userFolder(std::string_view name);
// XDG_DESKTOP_DIR of user-dirs.dirs, else ~/Desktop.
std::filesystem::path desktopFolder();
// $XDG_DATA_HOME/applications (default ~/.local/share/applications).
std::filesystem::path programsFolder();
// The mount points this process sees (/proc/self/mountinfo); empty when that cannot be read.
std::vector<std::filesystem::path> mountPoints();

} // namespace platform
