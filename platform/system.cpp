/*
 * Works out the user's folders from the environment, the password database, the XDG user-dirs file
 * and this process's mount table. A base folder comes from its variable only when that holds an
 * absolute path, else from a default under homeFolder, so every base folder follows whatever
 * homeFolder returns. userFolder reads user-dirs.dirs under configHome, unquotes the value and
 * expands a leading $HOME, and desktopFolder falls back to ~/Desktop when that gives nothing.
 * mountPoints takes the fifth field of each /proc/self/mountinfo line and undoes its octal
 * escapes.
 */
#include "system.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace platform {

namespace {

// Unset, empty and relative values all come back as an empty path, which every caller reads as "no
// value".
std::filesystem::path absoluteEnv(const char *name)
{
    const char *value = std::getenv(name);
    if (value && value[0] == '/')
        return value;
    return {};
}

// An XDG base folder: its variable when that is an absolute path, else its default.
std::filesystem::path baseFolder(const char *variable, const std::filesystem::path &byDefault)
{
    if (auto dir = absoluteEnv(variable); !dir.empty())
        return dir;
    return byDefault;
}

// One value of user-dirs.dirs: "$HOME/..." or "/...", in double quotes with shell escapes.
std::filesystem::path userDirValue(std::string_view quoted)
{
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
        return {};
    std::string_view body = quoted.substr(1, quoted.size() - 2);
    std::string text;
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] == '\\' && i + 1 < body.size())
            ++i;
        text += body[i];
    }
    constexpr std::string_view home = "$HOME";
    // "$HOME" counts only as a whole first component: "$HOME/Desktop" and "$HOME" match,
    // "$HOMEDIR" does not. relative_path() drops the leading "/", so the rest joins under the home
    // folder instead of replacing it.
    if (text.starts_with(home) && (text.size() == home.size() || text[home.size()] == '/'))
        return homeFolder() / std::filesystem::path(text.substr(home.size())).relative_path();
    // Any other value must already be absolute; a relative one yields empty.
    if (!text.empty() && text.front() == '/')
        return text;
    return {};
}

// A field of /proc/self/mountinfo, in which space, tab, newline and backslash are written as a
// backslash and three octal digits.
std::string unescapedMountField(std::string_view field)
{
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto octal = [&](std::size_t at) { return field[at] >= '0' && field[at] <= '7'; };
        // Only a backslash followed by three octal digits is decoded, so "/mnt/my\040disk" gives
        // 0*64 + 4*8 + 0 = 32, a space, and becomes "/mnt/my disk".
        if (field[i] == '\\' && i + 3 < field.size() && octal(i + 1) && octal(i + 2) &&
            octal(i + 3)) {
            text += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                      (field[i + 3] - '0'));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

} // namespace

std::filesystem::path homeFolder()
{
    if (auto home = absoluteEnv("HOME"); !home.empty())
        return home;
    // The password entry is used when HOME is unset or relative, and "/" when that lookup fails
    // too.
    if (const passwd *entry = getpwuid(getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return "/";
}

std::filesystem::path configHome()
{
    return baseFolder("XDG_CONFIG_HOME", homeFolder() / ".config");
}

std::filesystem::path dataHome()
{
    return baseFolder("XDG_DATA_HOME", homeFolder() / ".local" / "share");
}

std::filesystem::path cacheHome()
{
    return baseFolder("XDG_CACHE_HOME", homeFolder() / ".cache");
}

std::filesystem::path stateHome()
{
    return baseFolder("XDG_STATE_HOME", homeFolder() / ".local" / "state");
}

std::filesystem::path runtimeFolder()
{
    return absoluteEnv("XDG_RUNTIME_DIR");
}

std::filesystem::path userFolder(std::string_view name)
{
    std::ifstream in(configHome() / "user-dirs.dirs");
    std::filesystem::path found;
    const std::string key = "XDG_" + std::string(name) + "_DIR=";
    // found is overwritten on each match, so of several lines for one key the last wins. A missing
    // or unreadable file leaves found empty.
    for (std::string line; std::getline(in, line);) {
        std::string_view view = line;
        while (!view.empty() && (view.front() == ' ' || view.front() == '\t'))
            view.remove_prefix(1);
        while (!view.empty() && (view.back() == ' ' || view.back() == '\t' || view.back() == '\r'))
            view.remove_suffix(1);
        if (view.starts_with(key))
            found = userDirValue(view.substr(key.size()));
    }
    found = found.lexically_normal();
    // A lone "$HOME" joins as "/home/u" / "" and leaves "/home/u/", which has no filename, so
    // parent_path trims it to "/home/u". The relative-path test keeps "/" as it is.
    if (!found.has_filename() && found.has_relative_path())
        found = found.parent_path();
    return found;
}

std::filesystem::path desktopFolder()
{
    if (auto desktop = userFolder("DESKTOP"); !desktop.empty())
        return desktop;
    return homeFolder() / "Desktop";
}

std::filesystem::path programsFolder()
{
    return dataHome() / "applications";
}

std::vector<std::filesystem::path> mountPoints()
{
    std::vector<std::filesystem::path> points;
    // An unreadable file reads no lines, and the result is empty.
    std::ifstream in("/proc/self/mountinfo");
    for (std::string line; std::getline(in, line);) {
        // The fifth field is the mount point.
        std::istringstream fields(line);
        std::string field;
        // The loop has no body: each pass reads one whitespace-separated field, so after five
        // reads field holds the mount point. A line with fewer fields fails the stream and is
        // skipped.
        for (int i = 0; i < 5 && fields >> field; ++i) {
        }
        if (!fields)
            continue;
        points.emplace_back(unescapedMountField(field));
    }
    return points;
}

} // namespace platform
