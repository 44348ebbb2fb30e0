/*
 * Wraps one SQLite connection to a hive file: HiveDb opens it and turns each failed call into a
 * thrown registry error, Statement prepares, binds, steps and reads, and Transaction rolls back
 * unless committed. While a lock is held elsewhere, SQLite calls waitForLock, which sleeps in
 * growing steps within 10 s per attempt and within every LockWaitLimit open on the thread.
 */
#include "hive_db.h"

#include "registry.h"

#include <sqlite3.h>

#include <algorithm>
#include <thread>
#include <utility>

namespace platform::registry {

namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// How long one attempt to take a lock waits for another process's transaction before giving up.
constexpr milliseconds lockAttemptWait{10000};

// Top of this thread's stack of limits; each limit links to the one open when it was made, so
// limits must end in the reverse order of their making.
thread_local LockWaitLimit *innermostLimit = nullptr;

} // namespace

LockWaitLimit::LockWaitLimit(milliseconds total) : m_left(total), m_outer(innermostLimit)
{
    innermostLimit = this;
}

LockWaitLimit::~LockWaitLimit()
{
    innermostLimit = m_outer;
}

nanoseconds LockWaitLimit::allowed(nanoseconds cap)
{
    // The wait allowed is the smallest of the cap and every open limit's remainder; an overdrawn
    // limit gives a negative value, clamped to zero below.
    for (const LockWaitLimit *limit = innermostLimit; limit != nullptr; limit = limit->m_outer)
        cap = std::min(cap, limit->m_left);
    return std::max(cap, nanoseconds::zero());
}

void LockWaitLimit::charge(nanoseconds waited)
{
    // Every open limit pays for the wait, not only the innermost, so an outer limit also bounds
    // the waits made under nested ones.
    for (LockWaitLimit *limit = innermostLimit; limit != nullptr; limit = limit->m_outer)
        limit->m_left -= waited;
}

int HiveDb::waitForLock(void *self, int attempt)
{
    auto &db = *static_cast<HiveDb *>(self);
    // SQLite passes 0 on the first call of each new lock attempt, so the attempt's own 10 s start
    // afresh.
    if (attempt == 0)
        db.m_waited = nanoseconds::zero();
    const nanoseconds left = LockWaitLimit::allowed(lockAttemptWait - db.m_waited);
    if (left <= nanoseconds::zero())
        return 0;
    // Short steps first, then a tenth of a second, as SQLite's own busy timeout takes them.
    static constexpr int stepsMs[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    constexpr int lastStep = static_cast<int>(std::size(stepsMs)) - 1;
    // Example: attempt 3 sleeps 10 ms; attempt 20 takes the last step, 100 ms; with 40 ms of
    // budget left the step shrinks to 40 ms.
    const nanoseconds step =
        std::min<nanoseconds>(milliseconds(stepsMs[std::min(attempt, lastStep)]), left);
    const auto started = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(step);
    // The time really slept is charged, not the step asked for, as sleep_for can overrun.
    const nanoseconds waited = std::chrono::steady_clock::now() - started;
    db.m_waited += waited;
    LockWaitLimit::charge(waited);
    return 1;
}

HiveDb::HiveDb(std::filesystem::path file, bool create) : m_file(std::move(file))
{
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (create)
        flags |= SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(m_file.c_str(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open still hands out a connection, which the destructor will not see.
        std::string detail = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        sqlite3_close_v2(m_db);
        raise(m_file, rc, detail);
    }
    sqlite3_busy_handler(m_db, &HiveDb::waitForLock, this);
    // Extended codes carry detail in the upper bits of rc; raise masks them off to choose the
    // advice.
    sqlite3_extended_result_codes(m_db, 1);
}

HiveDb::~HiveDb()
{
    sqlite3_close_v2(m_db);
}

void HiveDb::exec(const char *sql)
{
    int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
}

std::int64_t HiveDb::changes() const
{
    return sqlite3_changes64(m_db);
}

std::int64_t HiveDb::lastInsertId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

void HiveDb::fail(int rc) const
{
    raise(m_file, rc, sqlite3_errmsg(m_db));
}

namespace {
// What the player can do about a hive file the programs cannot use, by SQLite's primary code;
// empty where there is nothing to say beyond SQLite's own text.
std::string whatToDo(int primary)
{
    switch (primary) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "ほかのプログラムがこのファイルを使っています。"
               "しばらくしてからもう一度お試しください。";
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return "ファイルを開けません。ファイルとフォルダのアクセス権を確かめてください。";
    case SQLITE_READONLY:
        return "ファイルに書き込めません。ファイルとフォルダのアクセス権を確かめてください。";
    case SQLITE_FULL:
        return "ディスクに空きがありません。";
    case SQLITE_IOERR:
        return "ファイルの読み書きに失敗しました。";
    default:
        return {};
    }
}
} // namespace

void HiveDb::raise(const std::filesystem::path &file, int rc, const std::string &detail)
{
    // Example: an extended busy code keeps only its low byte, SQLITE_BUSY, and so gets the busy
    // advice, while the full code still goes into the Error.
    int primary = rc & 0xff;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
        throw BadHiveFile(file);
    std::string text = formatMessage("設定ファイル「%s」を使えませんでした。\n", file.string());
    if (const std::string advice = whatToDo(primary); !advice.empty())
        text += advice + "\n";
    throw Error(ErrorKind::Registry, text + "(" + detail + ")", rc);
}

Statement::Statement(HiveDb &db, const char *sql) : m_db(db)
{
    int rc = sqlite3_prepare_v2(db.handle(), sql, -1, &m_stmt, nullptr);
    if (rc != SQLITE_OK)
        db.fail(rc);
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

Statement &Statement::bindInt(int index, std::int64_t value)
{
    if (int rc = sqlite3_bind_int64(m_stmt, index, value); rc != SQLITE_OK)
        m_db.fail(rc);
    return *this;
}

Statement &Statement::bindBlob(int index, std::span<const std::uint8_t> bytes)
{
    // An empty blob still binds as a blob, never as NULL.
    static const std::uint8_t none = 0;
    // An empty span's data() may be null; SQLITE_TRANSIENT makes SQLite copy the bytes, so the
    // span need not outlive the call.
    const void *data = bytes.empty() ? &none : bytes.data();
    if (int rc = sqlite3_bind_blob64(m_stmt, index, data, bytes.size(), SQLITE_TRANSIENT);
        rc != SQLITE_OK)
        m_db.fail(rc);
    return *this;
}

Statement &Statement::bindBlob(int index, std::string_view bytes)
{
    return bindBlob(index,
                    std::span(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size()));
}

bool Statement::step()
{
    int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Any other code, such as busy or a constraint failure, throws, as fail never returns.
    m_db.fail(rc);
}

void Statement::reset()
{
    // Clearing the bindings sets every parameter to NULL, so each must be bound again before the
    // next step.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

std::int64_t Statement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

std::string Statement::blobText(int column) const
{
    const auto *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
    auto size = static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column));
    // An empty blob or a NULL column gives a null pointer, read here as an empty string.
    return data ? std::string(data, size) : std::string();
}

std::vector<std::uint8_t> Statement::blob(int column) const
{
    const auto *data = static_cast<const std::uint8_t *>(sqlite3_column_blob(m_stmt, column));
    auto size = static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column));
    return data ? std::vector<std::uint8_t>(data, data + size) : std::vector<std::uint8_t>();
}

Transaction::Transaction(HiveDb &db, bool write) : m_db(db)
{
    db.exec(write ? "BEGIN IMMEDIATE" : "BEGIN");
}

Transaction::~Transaction()
{
    // Rollback errors are ignored here, since a destructor must not throw.
    if (m_open)
        sqlite3_exec(m_db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit()
{
    // m_open is cleared only after COMMIT succeeds, so a failed commit still rolls back in the
    // destructor.
    m_db.exec("COMMIT");
    m_open = false;
}

} // namespace platform::registry
