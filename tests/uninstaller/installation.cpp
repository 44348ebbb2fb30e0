/*
 * Builds and inspects a throwaway world for uninstaller tests. TempEnvironment makes a temporary
 * root, saves the relevant variables and points them into it. install then lays out the game's
 * folder, shortcuts and registry keys, with look-alike neighbours beside each. installationIn
 * reads the desktop and programs folders from the current environment, so the environment must
 * point at root before install, presence or installationIn is called. presence and snapshot report
 * what remains afterwards. handOver and the message encoding serve runs under another user.
 */
#include "installation.h"

#include "platform/registry.h"
#include "platform/system.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;
using platform::registry::Hive;

namespace testing_support {

namespace {
// This list must hold every variable pointEnvironmentAt sets, or the destructor would leave one
// pointing at the deleted root.
const std::vector<std::string> variables = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                            "ZELMO_REGISTRY_DIR"};

void writeFile(const fs::path &path, const std::string &content)
{
    fs::create_directories(path.parent_path());
    // The stream truncates any existing file; the parent folders are created first, so any depth
    // works.
    std::ofstream(path, std::ios::binary) << content;
}

std::optional<std::string> readFile(const fs::path &path)
{
    // A missing or unreadable file gives nullopt. It then never equals "neighbour", so it counts
    // as not intact.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

Hive hive(bool localMachine)
{
    return Hive(localMachine ? platform::HKEY_LOCAL_MACHINE : platform::HKEY_CURRENT_USER);
}

std::string readString(bool localMachine, const std::string &key, const std::string &name)
{
    const auto value = hive(localMachine).readValue(key, name);
    // "<missing>" stands in for an absent value, so a comparison with "neighbour" fails.
    return value ? platform::registry::stringOf(*value) : std::string("<missing>");
}

// Writes the key, each value's type and data bytes, then recurses into subkeys. Starting from ""
// gives subkey paths with no leading backslash.
void dumpKey(Hive &h, const std::string &key, std::ostringstream &out)
{
    out << "[" << key << "]\n";
    for (const std::string &name : h.valueNames(key)) {
        const auto value = h.readValue(key, name);
        out << "  " << name << " type " << value->type << ":";
        // Taking each byte as unsigned prints it as a number rather than as a character.
        for (unsigned byte : value->data)
            out << ' ' << byte;
        out << '\n';
    }
    for (const std::string &sub : h.subKeyNames(key))
        dumpKey(h, key.empty() ? sub : key + "\\" + sub, out);
}

fs::path appsFolder(const fs::path &root)
{
    return root / "apps";
}
} // namespace

void pointEnvironmentAt(const fs::path &root)
{
    setenv("HOME", (root / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "home" / ".config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "home" / ".local" / "share").c_str(), 1);
    setenv("ZELMO_REGISTRY_DIR", (root / "registry").c_str(), 1);
}

TempEnvironment::TempEnvironment()
{
    // mkdtemp replaces the XXXXXX in place, so it needs the string's writable buffer.
    std::string pattern = (fs::temp_directory_path() / "unzelmo_test_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    m_root = pattern;
    // The old values are saved before pointEnvironmentAt overwrites them. An absent variable is
    // stored as nullopt so the destructor unsets it.
    for (const std::string &name : variables) {
        const char *value = std::getenv(name.c_str());
        m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    // Only home and registry are created here; writeFile makes the XDG folders when something is
    // written into them.
    fs::create_directories(home());
    fs::create_directories(m_root / "registry");
    pointEnvironmentAt(m_root);
}

TempEnvironment::~TempEnvironment()
{
    for (const auto &[name, value] : m_saved) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    // The error_code overload keeps remove_all from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(m_root, ec);
}

Installation installationIn(const fs::path &root)
{
    // Both shortcut paths depend on the environment at the time of the call, unlike the folder,
    // which only depends on root.
    return {appsFolder(root) / "zelmo_dan", platform::desktopFolder() / "ゼルモ団.lnk",
            platform::programsFolder() / "ゼルモ団.lnk"};
}

void writeString(bool localMachine, const std::string &key, const std::string &name,
                 const std::string &text)
{
    Hive h = hive(localMachine);
    h.createKey(key);
    h.writeValue(key, name, platform::registry::stringValue(text));
}

void writeDword(bool localMachine, const std::string &key, const std::string &name, int value)
{
    Hive h = hive(localMachine);
    h.createKey(key);
    h.writeValue(key, name, platform::registry::dwordValue(value));
}

Installation install(const fs::path &root)
{
    const Installation at = installationIn(root);
    // Files sit at several depths, and an empty folder is included, so the removal must handle
    // nested and empty directories.
    writeFile(at.folder / "zelmo_dan", "program");
    writeFile(at.folder / "readme.txt", "readme");
    writeFile(at.folder / "data" / "words.txt", "words");
    writeFile(at.folder / "data" / "deeper" / "kanji.txt", "kanji");
    fs::create_directories(at.folder / "empty");
    writeFile(at.desktopShortcut, "[Desktop Entry]\n");
    writeFile(at.programsShortcut, "[Desktop Entry]\n");

    writeString(false, settingsKey, "Path", at.folder.string());
    writeString(false, settingsKey, "SoundPlay", "1");
    writeDword(false, settingsKey, "HiScoreRomajiKiso", 1200);
    writeString(false, std::string(settingsKey) + "\\Extra", "Note", "kept by the game");
    writeString(true, uninstallKey, "DisplayName", "ゼルモ団");
    writeString(true, uninstallKey, "UninstallString", (at.folder / "Unzelmo").string());
    writeString(true, std::string(uninstallKey) + "\\Details\\Deep", "Level", "3");

    // The neighbours are a sibling folder, a file beside the game's folder, another shortcut in
    // each shortcut folder and keys with similar names. Software\zelmo_dan2 shares the settings
    // key's prefix, so it fails any removal that matches names by prefix.
    writeFile(appsFolder(root) / "other_app" / "keep.txt", "neighbour");
    writeFile(appsFolder(root) / "keep.txt", "neighbour");
    writeFile(at.desktopShortcut.parent_path() / "other.desktop", "neighbour");
    writeFile(at.programsShortcut.parent_path() / "other.desktop", "neighbour");
    writeString(false, "Software\\zelmo_dan2", "Keep", "neighbour");
    writeString(false, "Software\\OtherApp", "Keep", "neighbour");
    writeString(true, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\other_program",
                "Keep", "neighbour");
    return at;
}

Presence presence(const fs::path &root)
{
    const Installation at = installationIn(root);
    Presence p;
    p.settingsKey = hive(false).keyExists(settingsKey);
    // symlink_status does not follow links, so a shortcut that is a link, even a dangling one,
    // still counts as present.
    p.desktopShortcut = fs::exists(fs::symlink_status(at.desktopShortcut));
    p.programsShortcut = fs::exists(fs::symlink_status(at.programsShortcut));
    p.folder = fs::exists(fs::symlink_status(at.folder));
    p.uninstallEntry = hive(true).keyExists(uninstallKey);
    const std::optional<std::string> neighbour = "neighbour";
    p.neighboursIntact =
        readFile(appsFolder(root) / "other_app" / "keep.txt") == neighbour &&
        readFile(appsFolder(root) / "keep.txt") == neighbour &&
        readFile(at.desktopShortcut.parent_path() / "other.desktop") == neighbour &&
        readFile(at.programsShortcut.parent_path() / "other.desktop") == neighbour &&
        readString(false, "Software\\zelmo_dan2", "Keep") == "neighbour" &&
        readString(false, "Software\\OtherApp", "Keep") == "neighbour" &&
        readString(true, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\other_program",
                   "Keep") == "neighbour";
    return p;
}

std::string describe(const Presence &p)
{
    std::ostringstream out;
    out << "settings key " << p.settingsKey << ", desktop shortcut " << p.desktopShortcut
        << ", programs shortcut " << p.programsShortcut << ", folder " << p.folder
        << ", uninstall entry " << p.uninstallEntry << ", neighbours intact " << p.neighboursIntact;
    return out.str();
}

void handOver(const fs::path &root, unsigned user)
{
    // Root stays with its owner but is opened to reading and entering by all, as the header
    // describes.
    fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    // The iterator yields only what lies below root, so root keeps its owner. lchown changes links
    // themselves, not their targets.
    for (const auto &entry : fs::recursive_directory_iterator(root)) {
        if (lchown(entry.path().c_str(), user, user) != 0)
            throw std::runtime_error("cannot hand over " + entry.path().string());
    }
}

std::string encodeMessage(const Message &message)
{
    // A message with caption "C" and text "T" becomes C, unit separator, T, record separator.
    return message.caption + '\x1f' + message.text + '\x1e';
}

std::vector<Message> decodeMessages(const std::string &output)
{
    std::vector<Message> messages;
    std::size_t start = 0;
    // Only records ending in a record separator are read, so trailing text without one is dropped.
    // A record with no unit separator is all caption, with empty text.
    for (std::size_t end; (end = output.find('\x1e', start)) != std::string::npos;
         start = end + 1) {
        const std::string record = output.substr(start, end - start);
        const std::size_t split = record.find('\x1f');
        messages.push_back(
            {record.substr(0, split), split == std::string::npos ? "" : record.substr(split + 1)});
    }
    return messages;
}

std::string snapshot(const fs::path &root)
{
    std::ostringstream out;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        const fs::path relative = it->path().lexically_relative(root);
        // The registry folder is skipped because the hives are dumped below instead, and
        // home/.cache is skipped too. disable_recursion_pending must come before the increment to
        // keep the iterator out of them.
        if (relative == "registry" || relative == fs::path("home") / ".cache") {
            it.disable_recursion_pending();
            continue;
        }
        out << relative.string();
        // Links show their target and regular files their contents; folders show only their path.
        if (it->is_symlink())
            out << " -> " << fs::read_symlink(it->path()).string();
        else if (it->is_regular_file())
            out << " = " << readFile(it->path()).value_or("<unreadable>");
        out << '\n';
    }
    // The user hive is dumped first, then the local machine hive.
    for (bool localMachine : {false, true}) {
        Hive h = hive(localMachine);
        dumpKey(h, "", out);
    }
    return out.str();
}

} // namespace testing_support
