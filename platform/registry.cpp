/*
 * Keeps registry hives in SQLite files: keys form a tree of rows linked by parent id, values hang
 * off key ids, and both are found by their folded name. A Hive opens its file lazily through
 * forReading or forWriting and keeps the handle in m_db for later calls on the same object. Reads
 * of a missing or still empty file fall back to the system Shell Folders data. Writes create the
 * file and schema inside their own write transaction. hasSchema tells a hive, a fresh empty
 * database and anything else apart; anything else raises BadHiveFile, so the file is never
 * altered. Both deletes run through deleteInKey, one step in one write transaction.
 */
#include "registry.h"

#include "hive_db.h"
#include "key_names.h"
#include "shell_folders.h"
#include "system.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace platform::registry {

namespace {

// Marks a SQLite file as a hive, so that a database of anything else is never taken for one.
constexpr std::int64_t applicationId = 0x5A4C4D52;
// The root key has no row of its own; top-level keys have it as their parent.
constexpr std::int64_t rootId = 0;

// Names are kept as given (any bytes) beside their case-folded form, which they are looked up by.
constexpr const char *schema = R"(
CREATE TABLE hive_key (
    id INTEGER PRIMARY KEY,
    parent INTEGER NOT NULL,
    name BLOB NOT NULL,
    fold BLOB NOT NULL,
    UNIQUE (parent, fold)
);
CREATE TABLE hive_value (
    id INTEGER PRIMARY KEY,
    key INTEGER NOT NULL,
    name BLOB NOT NULL,
    fold BLOB NOT NULL,
    type INTEGER NOT NULL,
    data BLOB NOT NULL,
    UNIQUE (key, fold)
);
PRAGMA user_version = 1;
)";

// Both delete the subtree of key ?1: the key itself and every key below it.
constexpr const char *deleteSubtreeValues =
    "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL SELECT hive_key.id FROM hive_key "
    "JOIN tree ON hive_key.parent = tree.id) "
    "DELETE FROM hive_value WHERE key IN (SELECT id FROM tree)";
// Used after deleteSubtreeValues, because both statements find the subtree through the hive_key
// rows that this one removes.
constexpr const char *deleteSubtreeKeys =
    "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL SELECT hive_key.id FROM hive_key "
    "JOIN tree ON hive_key.parent = tree.id) "
    "DELETE FROM hive_key WHERE id IN (SELECT id FROM tree)";

// Writes use this so a path that splitKeyPath rejects becomes a registry error; reads instead
// treat such a path as absent. An empty result names the root.
std::vector<std::string> validPath(std::string_view path)
{
    auto names = splitKeyPath(path);
    if (!names)
        throw Error(ErrorKind::Registry, "'" + std::string(path) + "' is not a valid key name");
    return *names;
}

// Raised by writeValue when the key that should hold the value is not in the hive, including when
// the hive file does not exist.
Error missingKey(std::string_view path)
{
    return Error(ErrorKind::Registry, "The registry key " + std::string(path) + " does not exist");
}

// Looks up one level by folded name, so differently cased spellings of a name reach the same row;
// UNIQUE (parent, fold) allows at most one match.
std::optional<std::int64_t> findChild(HiveDb &db, std::int64_t parent, std::string_view name)
{
    Statement find(db, "SELECT id FROM hive_key WHERE parent = ?1 AND fold = ?2");
    find.bindInt(1, parent).bindBlob(2, foldName(name));
    if (find.step())
        return find.integer(0);
    return std::nullopt;
}

// Walks from the root one level at a time. For {"A","B"} it finds A under id 0, then B under A's
// id; any missing level gives nullopt. An empty list gives rootId, which has no row of its own.
std::optional<std::int64_t> findKey(HiveDb &db, const std::vector<std::string> &names)
{
    std::int64_t id = rootId;
    for (const auto &name : names) {
        auto child = findChild(db, id, name);
        if (!child)
            return std::nullopt;
        id = *child;
    }
    return id;
}

// AT_EACCESS checks with the effective user and group ids, the same ones the process's own opens
// use.
bool mayWrite(const std::filesystem::path &path)
{
    return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

} // namespace

// "ab" becomes the three bytes 61 62 00; stringOf later reads up to that NUL.
Value stringValue(std::string_view utf8, std::uint32_t type)
{
    Value v{type, std::vector<std::uint8_t>(utf8.begin(), utf8.end())};
    v.data.push_back(0);
    return v;
}

// Bytes go low first: -1 gives FF FF FF FF, and 0x01020304 gives 04 03 02 01.
Value dwordValue(std::int32_t v)
{
    auto bits = static_cast<std::uint32_t>(v);
    return Value{REG_DWORD,
                 {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                  static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)}};
}

Value binaryValue(std::span<const std::uint8_t> bytes)
{
    return Value{REG_BINARY, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
}

// Data with no NUL is returned whole.
std::string stringOf(const Value &v)
{
    auto end = std::find(v.data.begin(), v.data.end(), std::uint8_t{0});
    return std::string(v.data.begin(), end);
}

// An unset or empty ZELMO_REGISTRY_DIR is ignored. A relative directory is made absolute against
// the working directory at the time of the call.
std::filesystem::path hivePath(RootKey root)
{
    const bool user = root == RootKey::CurrentUser;
    if (const char *dir = std::getenv("ZELMO_REGISTRY_DIR"); dir && *dir)
        return std::filesystem::absolute(dir) / (user ? "hkcu.db" : "hklm.db");
    if (user)
        return configHome() / "zelmo_dan" / "hkcu.db";
    return "/var/lib/zelmo_dan/hklm.db";
}

BadHiveFile::BadHiveFile(const std::filesystem::path &file)
    : Error(ErrorKind::Registry,
            formatMessage("設定ファイル「%s」は壊れているか、設定ファイルではありません。\n"
                          "ファイルには手を加えず、そのまま残してあります。"
                          "このファイルを別の場所へ移すと、新しい設定ファイルで始め直せます。",
                          file.string()))
{}

Hive::Hive(RootKey root) : m_root(root), m_file(hivePath(root))
{}

Hive::~Hive() = default;

// A missing file gives nullptr and creates nothing. hasSchema runs on every call, so an empty
// database reads as no hive, and a foreign file throws BadHiveFile. A handle already opened by
// forWriting is reused.
HiveDb *Hive::forReading()
{
    if (!m_db) {
        std::error_code ec;
        if (!std::filesystem::exists(m_file, ec))
            return nullptr;
        m_db = std::make_unique<HiveDb>(m_file, false);
    }
    return hasSchema(*m_db) ? m_db.get() : nullptr;
}

// With create false, a missing file gives nullptr, so deletes never create a hive. Parent folders
// are made first, and their error text is appended to the message. When m_db is already open,
// create has no effect.
HiveDb *Hive::forWriting(bool create)
{
    if (!m_db) {
        std::error_code ec;
        const bool exists = std::filesystem::exists(m_file, ec);
        if (!exists) {
            if (!create)
                return nullptr;
            std::filesystem::create_directories(m_file.parent_path(), ec);
            if (ec)
                throw Error(ErrorKind::Registry,
                            formatMessage("設定ファイルのフォルダ「%s」を作成できませんでした。\n",
                                          m_file.parent_path().string()) +
                                ec.message());
        }
        m_db = std::make_unique<HiveDb>(m_file, !exists);
    }
    return m_db.get();
}

// There are three outcomes. A matching application id gives true. A database with no entries in
// sqlite_master gives false, meaning ensureSchema may set it up. Everything else throws
// BadHiveFile, including a count that cannot be read.
bool Hive::hasSchema(HiveDb &db)
{
    Statement id(db, "PRAGMA application_id");
    if (id.step() && id.integer(0) == applicationId)
        return true;
    Statement count(db, "SELECT count(*) FROM sqlite_master");
    if (count.step() && count.integer(0) == 0)
        return false;
    throw BadHiveFile(db.file());
}

// Runs within the caller's write transaction. Afterwards, the application id lets hasSchema
// recognise the file as a hive.
void Hive::ensureSchema(HiveDb &db)
{
    if (hasSchema(db))
        return;
    db.exec(schema);
    db.exec(("PRAGMA application_id = " + std::to_string(applicationId)).c_str());
}

// Invalid paths give false rather than throwing. The root and the Shell Folders path always exist,
// even without a hive file.
bool Hive::keyExists(std::string_view path)
{
    auto names = splitKeyPath(path);
    if (!names)
        return false;
    if (names->empty() || onShellFoldersPath(m_root, *names))
        return true;
    HiveDb *db = forReading();
    if (!db)
        return false;
    // All levels are looked up under one read transaction, so a concurrent writer cannot change
    // the tree between steps.
    Transaction read(*db, false);
    return findKey(*db, *names).has_value();
}

// Existing levels are reused, and each missing level is inserted under the id of the previous one.
// For "A\B\C" with only A present, B goes under A and then C under B's new row id. Everything
// commits together.
void Hive::createKey(std::string_view path)
{
    auto names = validPath(path);
    HiveDb &db = *forWriting(true);
    Transaction write(db, true);
    // A newly created file has no tables yet, so the schema must exist before findChild queries
    // hive_key.
    ensureSchema(db);
    std::int64_t id = rootId;
    for (const auto &name : names) {
        if (auto child = findChild(db, id, name)) {
            id = *child;
            continue;
        }
        Statement insert(db, "INSERT INTO hive_key (parent, name, fold) VALUES (?1, ?2, ?3)");
        insert.bindInt(1, id).bindBlob(2, name).bindBlob(3, foldName(name));
        insert.step();
        id = db.lastInsertId();
    }
    write.commit();
}

// A stored value wins. When the file, key or value is missing, systemValue gives the result, which
// may be nullopt. An invalid path returns nullopt without asking systemValue.
std::optional<Value> Hive::readValue(std::string_view key, std::string_view name)
{
    auto names = splitKeyPath(key);
    if (!names)
        return std::nullopt;
    if (HiveDb *db = forReading()) {
        Transaction readKey(*db, false);
        if (auto id = findKey(*db, *names)) {
            Statement read(*db, "SELECT type, data FROM hive_value WHERE key = ?1 AND fold = ?2");
            read.bindInt(1, *id).bindBlob(2, foldName(name));
            if (read.step())
                return Value{static_cast<std::uint32_t>(read.integer(0)), read.blob(1)};
        }
    }
    return systemValue(m_root, *names, name);
}

void Hive::writeValue(std::string_view key, std::string_view name, const Value &v)
{
    auto names = validPath(key);
    // Only a value on the root may create the hive file. Any other key cannot exist in a missing
    // file, so the call fails as missingKey.
    HiveDb *db = forWriting(names.empty());
    if (!db)
        throw missingKey(key);
    Transaction write(*db, true);
    ensureSchema(*db);
    auto id = findKey(*db, names);
    if (!id)
        throw missingKey(key);
    // On a name conflict only the type and data are replaced. The row keeps its first spelling and
    // its id, which fixes its place in valueNames.
    Statement set(*db, "INSERT INTO hive_value (key, name, fold, type, data) "
                       "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (key, fold) "
                       "DO UPDATE SET type = excluded.type, data = excluded.data");
    set.bindInt(1, *id).bindBlob(2, name).bindBlob(3, foldName(name)).bindInt(4, v.type);
    set.bindBlob(5, std::span(v.data));
    set.step();
    write.commit();
}

// changes() counts the rows this DELETE removed, so the result is false when no value had that
// folded name.
bool Hive::deleteValue(std::string_view key, std::string_view name)
{
    auto names = splitKeyPath(key);
    if (!names)
        return false;
    return deleteInKey(*names, [&](HiveDb &db, std::int64_t id) {
        Statement del(db, "DELETE FROM hive_value WHERE key = ?1 AND fold = ?2");
        del.bindInt(1, id).bindBlob(2, foldName(name));
        del.step();
        return db.changes() > 0;
    });
}

// An empty path would name the root, so it is refused here. The step returns true because
// deleteInKey calls it only for an existing key.
bool Hive::deleteKey(std::string_view path)
{
    auto names = splitKeyPath(path);
    if (!names || names->empty())
        return false;
    return deleteInKey(*names, [](HiveDb &db, std::int64_t id) {
        // Values go first: their statement finds the subtree through hive_key rows that the second
        // statement then removes.
        for (const char *sql : {deleteSubtreeValues, deleteSubtreeKeys}) {
            Statement del(db, sql);
            del.bindInt(1, id);
            del.step();
        }
        return true;
    });
}

// The schema check and the key lookup run inside the write transaction, so the key cannot vanish
// before the step runs. A hive with no schema gives false. A throw from remove skips the commit.
// Registry errors other than BadHiveFile, such as a lock held too long, turn into false.
bool Hive::deleteInKey(const std::vector<std::string> &names, const DeleteStep &remove)
{
    try {
        HiveDb *db = forWriting(false);
        if (!db)
            return false;
        Transaction write(*db, true);
        if (!hasSchema(*db))
            return false;
        auto id = findKey(*db, names);
        if (!id)
            return false;
        const bool deleted = remove(*db, *id);
        write.commit();
        return deleted;
    } catch (const BadHiveFile &) {
        throw;
    } catch (const Error &) {
        return false;
    }
}

// ORDER BY fold leaves found sorted as lower_bound needs. The Shell Folders child is then slotted
// into its place, unless a stored key already has the same folded name.
std::vector<std::string> Hive::subKeyNames(std::string_view key)
{
    auto names = splitKeyPath(key);
    if (!names)
        return {};
    std::vector<std::pair<std::string, std::string>> found; // fold, name
    if (HiveDb *db = forReading()) {
        Transaction read(*db, false);
        if (auto id = findKey(*db, *names)) {
            Statement list(*db, "SELECT fold, name FROM hive_key WHERE parent = ?1 ORDER BY fold");
            list.bindInt(1, *id);
            while (list.step())
                found.emplace_back(list.blobText(0), list.blobText(1));
        }
    }
    if (auto child = shellFoldersChild(m_root, *names)) {
        std::pair entry(foldName(*child), *child);
        auto at = std::lower_bound(found.begin(), found.end(), entry,
                                   [](const auto &a, const auto &b) { return a.first < b.first; });
        if (at == found.end() || at->first != entry.first)
            found.insert(at, entry);
    }
    std::vector<std::string> out;
    for (auto &entry : found)
        out.push_back(std::move(entry.second));
    return out;
}

// Value rows keep their id when rewritten, so id order is the order of first write. System names
// are appended after the stored ones, unless sameName matches one already listed.
std::vector<std::string> Hive::valueNames(std::string_view key)
{
    auto names = splitKeyPath(key);
    if (!names)
        return {};
    std::vector<std::string> out;
    if (HiveDb *db = forReading()) {
        Transaction read(*db, false);
        if (auto id = findKey(*db, *names)) {
            Statement list(*db, "SELECT name FROM hive_value WHERE key = ?1 ORDER BY id");
            list.bindInt(1, *id);
            while (list.step())
                out.push_back(list.blobText(0));
        }
    }
    if (isShellFolders(m_root, *names)) {
        for (std::string_view name : systemValueNames()) {
            if (std::none_of(out.begin(), out.end(),
                             [&](const std::string &have) { return sameName(have, name); }))
                out.emplace_back(name);
        }
    }
    return out;
}

// An existing file needs write access to both the file and its folder. For a missing file, the
// walk climbs to the nearest existing ancestor, where create_directories would start. For example,
// with only /a present, /a/b/c/hkcu.db checks /a. has_relative_path ends the walk at "/".
bool Hive::writable()
{
    std::error_code ec;
    if (std::filesystem::exists(m_file, ec))
        return mayWrite(m_file) && mayWrite(m_file.parent_path());
    std::filesystem::path dir = m_file.parent_path();
    while (!std::filesystem::exists(dir, ec) && dir.has_relative_path())
        dir = dir.parent_path();
    return mayWrite(dir);
}

} // namespace platform::registry
