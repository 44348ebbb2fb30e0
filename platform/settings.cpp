/*
 * Implements the three settings classes over registry::Hive, making a fresh Hive for each
 * operation. A section's path is the key and section joined by joinPath. Value reads go through
 * storedValue, which passes BadHiveFile on and turns other registry errors into the caller's
 * message for that value. Writes create the section key and then set the value. Integers and times
 * are coded little-endian byte by byte.
 */
#include "settings.h"

#include "errors.h"

#include <array>
#include <bit>
#include <optional>
#include <utility>

namespace platform {

using registry::BadHiveFile;
using registry::Hive;
using registry::Value;

namespace {

// Each builder puts the value or section name into a fixed message of kind Registry; callers pick
// the builder by the step that failed.
Error wrongType(std::string_view name)
{
    return Error(ErrorKind::Registry, formatMessage("'%s' のデータ型が不正です", name));
}

Error readFailed(std::string_view name)
{
    return Error(ErrorKind::Registry, formatMessage("'%s' の取得に失敗しました", name));
}

Error createFailed(std::string_view section)
{
    return Error(ErrorKind::Registry, formatMessage("キー %s の作成に失敗しました", section));
}

Error setFailed(std::string_view name)
{
    return Error(ErrorKind::Registry, formatMessage("'%s' の設定に失敗しました", name));
}

// A value as stored, or nothing when it is missing. A hive that cannot be read (locked for too
// long, unreadable) raises `failure` with the value's name; a damaged hive file its own error.
std::optional<Value> storedValue(RootKey root, const std::string &path, std::string_view name,
                                 Error (*failure)(std::string_view))
{
    try {
        // The temporary Hive opens the file for this one read and closes it again.
        return Hive(root).readValue(path, name);
    } catch (const BadHiveFile &) {
        throw;
    } catch (const Error &) {
        throw failure(name);
    }
}

// Puts exactly one backslash between the parts: ("K","\\S") and ("K\\","S") both give "K\\S". Only
// one leading backslash of sub is dropped. An empty side returns the other.
std::string joinPath(std::string_view key, std::string_view sub)
{
    if (key.empty())
        return std::string(sub);
    if (sub.empty())
        return std::string(key);
    std::string path(key);
    if (!path.ends_with('\\'))
        path += '\\';
    path += sub.starts_with('\\') ? sub.substr(1) : sub;
    return path;
}

// REG_EXPAND_SZ text is returned unexpanded.
std::string readString(const Value &v, std::string_view name)
{
    if (v.type != registry::REG_SZ && v.type != registry::REG_EXPAND_SZ)
        throw wrongType(name);
    return registry::stringOf(v);
}

// The data of a value read into a buffer of `size` bytes: longer data does not fit, and the
// type must be the one asked for.
void checkFits(const Value &v, std::uint32_t type, std::size_t size, std::string_view name)
{
    // Size is checked before type, so a 16-byte REG_BINARY read as an integer raises readFailed,
    // not wrongType.
    if (v.data.size() > size)
        throw readFailed(name);
    if (v.type != type)
        throw wrongType(name);
}

} // namespace

TRegistryIniFile::TRegistryIniFile(RootKey root, std::string key)
    : m_root(root), m_key(std::move(key))
{}

std::string TRegistryIniFile::sectionPath(std::string_view section) const
{
    return joinPath(m_key, section);
}

// WriteBool stores "1" or "0" as REG_SZ, which ReadInteger parses. Text that does not parse, such
// as "yes", gives the default.
bool TRegistryIniFile::ReadBool(std::string_view section, std::string_view name, bool def)
{
    return ReadInteger(section, name, def ? 1 : 0) != 0;
}

std::int32_t TRegistryIniFile::ReadInteger(std::string_view section, std::string_view name,
                                           std::int32_t def)
{
    auto v = storedValue(m_root, sectionPath(section), name, readFailed);
    if (!v)
        return def;
    // Only REG_SZ takes the text path. A REG_EXPAND_SZ reaches checkFits and fails there.
    if (v->type == registry::REG_SZ) {
        try {
            return parseInteger(registry::stringOf(*v));
        } catch (const Error &) {
            return def;
        }
    }
    checkFits(*v, registry::REG_DWORD, 4, name);
    // A shorter DWORD reads as its bytes with zeros above them.
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < v->data.size(); ++i)
        bits |= std::uint32_t{v->data[i]} << (8 * i);
    // Reinterprets the bits, so FF FF FF FF reads as -1.
    return static_cast<std::int32_t>(bits);
}

double TRegistryIniFile::ReadTime(std::string_view section, std::string_view name, double def)
{
    auto v = storedValue(m_root, sectionPath(section), name, readFailed);
    if (!v)
        return def;
    checkFits(*v, registry::REG_BINARY, 8, name);
    // checkFits already rejected more than 8 bytes; this rejects fewer, leaving exactly 8.
    if (v->data.size() != 8)
        throw wrongType(name);
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < 8; ++i)
        bits |= std::uint64_t{v->data[i]} << (8 * i);
    // The eight bytes 00 00 00 00 00 00 F0 3F read back as 1.0.
    return std::bit_cast<double>(bits);
}

// Two steps on one Hive reuse its open handle but run as separate transactions. A failed createKey
// means writeValue never runs.
void TRegistryIniFile::write(std::string_view section, std::string_view name, const Value &value)
{
    const std::string path = sectionPath(section);
    Hive hive(m_root);
    try {
        hive.createKey(path);
    } catch (const BadHiveFile &) {
        throw;
    } catch (const Error &) {
        throw createFailed(section);
    }
    try {
        hive.writeValue(path, name, value);
    } catch (const BadHiveFile &) {
        throw;
    } catch (const Error &) {
        throw setFailed(name);
    }
}

void TRegistryIniFile::WriteBool(std::string_view section, std::string_view name, bool value)
{
    write(section, name, registry::stringValue(value ? "1" : "0"));
}

void TRegistryIniFile::WriteInteger(std::string_view section, std::string_view name,
                                    std::int32_t value)
{
    // A failed read here raises setFailed. An existing REG_SZ "5" overwritten with 7 becomes
    // REG_SZ "7". A missing value or any other type becomes a REG_DWORD.
    auto existing = storedValue(m_root, sectionPath(section), name, setFailed);
    if (existing && existing->type == registry::REG_SZ)
        write(section, name, registry::stringValue(std::to_string(value)));
    else
        write(section, name, registry::dwordValue(value));
}

void TRegistryIniFile::WriteTime(std::string_view section, std::string_view name, double value)
{
    // Stores the bytes low first, the inverse of ReadTime.
    auto bits = std::bit_cast<std::uint64_t>(value);
    std::array<std::uint8_t, 8> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    write(section, name, registry::binaryValue(bytes));
}

TRegistry::TRegistry(RootKey root) : m_root(root)
{}

// A path with a leading backslash, or any path while no key is open, goes to Hive unchanged; Hive
// accepts the leading backslash. With a key open, an empty path names that key itself.
std::string TRegistry::fullPath(std::string_view path) const
{
    if (path.starts_with('\\') || !m_open)
        return std::string(path);
    return joinPath(m_currentPath, path);
}

// The current path changes only on success, so a failed open leaves any earlier key open. Only
// BadHiveFile escapes key creation.
bool TRegistry::OpenKey(std::string_view path, bool canCreate)
{
    std::string full = fullPath(path);
    Hive hive(m_root);
    if (canCreate) {
        try {
            hive.createKey(full);
        } catch (const BadHiveFile &) {
            throw;
        } catch (const Error &) {
            return false;
        }
    } else if (!hive.keyExists(full)) {
        return false;
    }
    m_currentPath = std::move(full);
    m_open = true;
    return true;
}

void TRegistry::CloseKey()
{
    m_open = false;
    m_currentPath.clear();
}

std::string TRegistry::ReadString(std::string_view name)
{
    if (!m_open)
        return {};
    // Unlike TRegistryIniFile, errors from the hive pass through without being mapped to a
    // message.
    auto v = Hive(m_root).readValue(m_currentPath, name);
    return v ? readString(*v, name) : std::string();
}

bool TRegistry::DeleteKey(std::string_view path)
{
    // Hive::deleteKey refuses an empty path, so the root is never deleted this way. With a key
    // open, DeleteKey("") deletes the open key.
    return Hive(m_root).deleteKey(fullPath(path));
}

TRegIniFile::TRegIniFile(RootKey root, std::string key) : m_root(root), m_key(std::move(key))
{}

std::string TRegIniFile::ReadString(std::string_view section, std::string_view name,
                                    std::string_view def)
{
    // The section is joined to the key directly, and hive errors pass through unchanged.
    auto v = Hive(m_root).readValue(joinPath(m_key, section), name);
    return v ? readString(*v, name) : std::string(def);
}

void TRegIniFile::EraseSection(std::string_view section)
{
    // The result is ignored, and an empty key and section reach Hive::deleteKey as the root, which
    // refuses it.
    Hive(m_root).deleteKey(joinPath(m_key, section));
}

} // namespace platform
