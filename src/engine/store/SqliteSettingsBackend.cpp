#include "engine/store/SqliteSettingsBackend.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/services/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL) "
    "WITHOUT ROWID";

// The columns of our table as SQLite describes them: name, declared type, NOT NULL, key position.
struct Column {
    std::string_view name;
    std::string_view type;
    int notNull;
    int keyPosition;
};
constexpr Column kColumns[] = {{"key", "TEXT", 1, 1}, {"type", "TEXT", 1, 0}, {"value", "", 1, 0}};

constexpr std::string_view kIntType = "int";
constexpr std::string_view kFloatType = "float";
constexpr std::string_view kStringType = "string";

constexpr int kReadWrite = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
constexpr int kReadOnlySnapshot = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;

// Files SQLite keeps beside a database while it works on it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

std::string_view columnText(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    if (!text) return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(row, column))};
}

// The text must outlive the statement's next step.
void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// Binds the type name as parameter 2 and the value as parameter 3.
void bindValue(sqlite3_stmt* statement, const SettingValue& value) {
    if (const int* number = std::get_if<int>(&value)) {
        bindText(statement, 2, kIntType);
        sqlite3_bind_int(statement, 3, *number);
    } else if (const float* real = std::get_if<float>(&value)) {
        bindText(statement, 2, kFloatType);
        sqlite3_bind_double(statement, 3, *real);
    } else {
        bindText(statement, 2, kStringType);
        bindText(statement, 3, std::get<std::string>(value));
    }
}

// Empty when the row's value is not of the type the row names (the file was edited by hand).
std::optional<SettingValue> readValue(sqlite3_stmt* row) {
    std::string_view type = columnText(row, 1);
    int storage = sqlite3_column_type(row, 2);
    if (type == kIntType && storage == SQLITE_INTEGER) {
        sqlite3_int64 number = sqlite3_column_int64(row, 2);
        if (number >= INT_MIN && number <= INT_MAX) return static_cast<int>(number);
    } else if (type == kFloatType && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
        // A whole number is what a hand edit of a float row stores ("SET value = 500").
        // Past float range (or infinite) it would read as an infinity: no sane amount.
        const float real = static_cast<float>(sqlite3_column_double(row, 2));
        if (std::isfinite(real)) return real;
    } else if (type == kStringType && storage == SQLITE_TEXT) {
        return std::string(columnText(row, 2));
    }
    return std::nullopt;
}

std::string utcTimestamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Beside the bad file, and never over one moved aside earlier.
fs::path unusedAsidePath(const fs::path& path) {
    fs::path base = path;
    base += ".bad-" + utcTimestamp();
    fs::path candidate = base;
    std::error_code error;
    for (int n = 2; fs::exists(candidate, error); ++n) {
        candidate = base;
        candidate += "-" + std::to_string(n);
    }
    return candidate;
}

bool sameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Opens the file as never changing, which needs nothing written beside it.
std::string snapshotUri(const fs::path& path) {
    std::string uri = "file:";
    for (char c : path.string()) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

bool existsForUs(const fs::path& path) {
    return ::faccessat(AT_FDCWD, path.c_str(), F_OK, AT_EACCESS) == 0;
}

// As this process is now, which need not be the user who started it.
bool writableByUs(const fs::path& path) {
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

}  // namespace

void SqliteSettingsBackend::CloseDatabase::operator()(sqlite3* db) const {
    sqlite3_close(db);
}

void SqliteSettingsBackend::FinalizeStatement::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteSettingsBackend::SqliteSettingsBackend(fs::path path, int busyTimeoutMilliseconds)
    : path_(std::move(path)), busyTimeoutMilliseconds_(busyTimeoutMilliseconds) {
    open();
}

SqliteSettingsBackend::~SqliteSettingsBackend() = default;

fs::path SqliteSettingsBackend::defaultPath(std::string_view appFolder) {
    // Relative values are to be ignored, like an unset one.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && fs::path(dataHome).is_absolute()) {
        return fs::path(dataHome) / appFolder / "settings.db";
    }
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / appFolder / "settings.db";
    Log::warning(
        "Neither XDG_DATA_HOME nor HOME is set: saved settings go to the working directory");
    return fs::path(appFolder) / "settings.db";
}

std::map<std::string, SettingValue, std::less<>> SqliteSettingsBackend::loadAll() {
    std::map<std::string, SettingValue, std::less<>> values;
    if (!selectAll_) return values;
    sqlite3_stmt* row = selectAll_.get();
    std::vector<std::string> damaged;
    int result;
    while ((result = sqlite3_step(row)) == SQLITE_ROW) {
        std::string key(columnText(row, 0));
        if (auto value = readValue(row)) {
            values.emplace(std::move(key), std::move(*value));
        } else {
            Log::warning("Saved setting '" + key + "' in " + path_.string() +
                         " does not hold a finite value of its type; the default is used");
            damaged.push_back(key);
        }
    }
    if (result != SQLITE_DONE) reportFailure("cannot be read");
    sqlite3_reset(row);
    // The default will soon be written over the row: what it held is kept for whoever looks, and
    // then the row goes, so that the next start does not keep another copy.
    if (!damaged.empty() && keepCopyAside() && !readOnly_) dropRows(damaged);
    return values;
}

WriteOutcome SqliteSettingsBackend::commit(const std::vector<SettingChange>& changes,
                                           int waitMilliseconds) {
    // Either was logged when it was found; it may have gone since.
    if ((!upsert_ || readOnly_) && !reopenWritable(waitMilliseconds))
        return {false,
                db_ || readOnly_ ? "the store cannot be written" : "the store could not be opened"};
    sqlite3_busy_timeout(db_.get(), waitMilliseconds);
    if (!run(begin_.get())) return {false, sqlite3_errmsg(db_.get())};
    for (const SettingChange& change : changes) {
        if (!apply(change)) return rollBack();
    }
    if (!run(commit_.get())) return rollBack();
    return {};
}

bool SqliteSettingsBackend::apply(const SettingChange& change) {
    if (change.kind == SettingChange::Kind::WipeAll) return run(wipe_.get());
    bindText(upsert_.get(), 1, change.key);
    bindValue(upsert_.get(), change.value);
    return run(upsert_.get());
}

WriteOutcome SqliteSettingsBackend::rollBack() {
    WriteOutcome failed{false, sqlite3_errmsg(db_.get())};
    // A failed COMMIT may have ended the transaction already; then there is nothing to undo.
    if (!sqlite3_get_autocommit(db_.get())) {
        sqlite3_step(rollback_.get());
        sqlite3_reset(rollback_.get());
    }
    return failed;
}

void SqliteSettingsBackend::open() {
    if (!createDirectory()) return;
    if (fileReadOnly()) {
        // Opened for writing, SQLite would leave a log and an index beside it that are as
        // read-only as the file, and they would stop the next session once the file is
        // writable again. A snapshot needs neither.
        Log::error("Saved settings at " + path_.string() +
                   " cannot be written (the file is read-only); changes are kept in memory and "
                   "saved if it can be written again");
        openSnapshot();
        return;
    }
    makeCompanionsWritable();
    if (!connect(path_.string(), kReadWrite, busyTimeoutMilliseconds_)) return;
    Contents contents = inspect();
    if (contents == Contents::NotAStore) {
        close();
        if (!moveAside() || !connect(path_.string(), kReadWrite, busyTimeoutMilliseconds_)) return;
        contents = inspect();
    } else if (contents == Contents::ReadOnlyDirectory || contents == Contents::Unreadable) {
        // The log cannot be made beside the file (a read-only directory, a full disk, a lock
        // held past the wait), so the saved values are read straight from it.
        reportFailure("cannot be written");
        close();
        openSnapshot();
        return;
    }
    if (contents != Contents::Store && contents != Contents::Empty) {
        reportFailure("cannot be read, starting from the defaults");
        close();
        return;
    }
    if (!prepareStore(contents == Contents::Empty)) close();
}

void SqliteSettingsBackend::openSnapshot() {
    readOnly_ = true;
    if (!connect(snapshotUri(path_), kReadOnlySnapshot, busyTimeoutMilliseconds_)) return;
    const Contents contents = inspect();
    if (contents != Contents::Store && contents != Contents::Empty) {
        reportFailure("cannot be read, starting from the defaults");
        close();
        return;
    }
    if (!prepareStore(contents == Contents::Empty)) close();
}

bool SqliteSettingsBackend::reopenWritable(int waitMilliseconds) {
    if (!mayBeWritable()) return false;
    close();
    makeCompanionsWritable();
    if (connect(path_.string(), kReadWrite, waitMilliseconds)) {
        const Contents contents = inspect();
        if ((contents == Contents::Store || contents == Contents::Empty) &&
            prepareStore(contents == Contents::Empty)) {
            readOnly_ = false;
            Log::info("Saved settings at " + path_.string() + " can be written again");
            return true;
        }
    }
    // The values were read at the start; nothing is lost by staying closed until the next try.
    close();
    readOnly_ = true;
    return false;
}

bool SqliteSettingsBackend::fileReadOnly() const {
    return existsForUs(path_) && !writableByUs(path_);
}

bool SqliteSettingsBackend::mayBeWritable() const {
    const fs::path directory = path_.has_parent_path() ? path_.parent_path() : fs::path(".");
    return writableByUs(directory) && !fileReadOnly();
}

void SqliteSettingsBackend::makeCompanionsWritable() {
    for (const char* suffix : kCompanionSuffixes) {
        fs::path companion = path_;
        companion += suffix;
        if (!existsForUs(companion) || writableByUs(companion)) continue;
        // Left by an earlier session on a read-only store: they belong to this one's user.
        std::error_code error;
        fs::permissions(companion, fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::add, error);
        if (error) {
            Log::warning("Saved settings' file " + companion.string() +
                         " is read-only and cannot be made writable (" + error.message() + ")");
        } else {
            Log::info("Saved settings' file " + companion.string() +
                      " was read-only: made writable");
        }
    }
}

void SqliteSettingsBackend::close() {
    selectAll_.reset();
    upsert_.reset();
    wipe_.reset();
    begin_.reset();
    commit_.reset();
    rollback_.reset();
    db_.reset();
}

bool SqliteSettingsBackend::createDirectory() {
    fs::path directory = path_.parent_path();
    if (directory.empty()) return true;
    std::error_code error;
    fs::create_directories(directory, error);
    if (!error) return true;
    Log::error("Saved settings directory " + directory.string() + " cannot be created (" +
               error.message() + "); changes are kept for this session only");
    return false;
}

bool SqliteSettingsBackend::connect(const std::string& name, int flags, int waitMilliseconds) {
    sqlite3* db = nullptr;
    int result = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    db_.reset(db);  // a failed open still hands back a handle to close
    if (result == SQLITE_OK) {
        // Another program holding the file (a backup, the sqlite3 shell) gets a moment to finish.
        sqlite3_busy_timeout(db, waitMilliseconds);
        return true;
    }
    reportFailure("cannot be opened");
    db_.reset();
    return false;
}

SqliteSettingsBackend::Contents SqliteSettingsBackend::inspect() {
    Statement check = prepare("PRAGMA integrity_check");
    if (!check || sqlite3_step(check.get()) != SQLITE_ROW) return contentsOfUnreadable();
    if (columnText(check.get(), 0) != "ok") return Contents::NotAStore;
    Statement tables = prepare("SELECT count(*) FROM sqlite_schema");
    if (!tables || sqlite3_step(tables.get()) != SQLITE_ROW) return contentsOfUnreadable();
    if (sqlite3_column_int(tables.get(), 0) == 0) return Contents::Empty;
    return hasOurTable() ? Contents::Store : Contents::NotAStore;
}

bool SqliteSettingsBackend::hasOurTable() {
    // The shape, not the text SQLite kept: the same table written with other spacing or case is
    // as good a store.
    Statement columns =
        prepare("SELECT name, type, \"notnull\", pk FROM pragma_table_info('settings')");
    if (!columns) return false;
    std::size_t seen = 0;
    while (sqlite3_step(columns.get()) == SQLITE_ROW) {
        if (seen == std::size(kColumns)) return false;
        const Column& expected = kColumns[seen++];
        if (!sameLetters(columnText(columns.get(), 0), expected.name) ||
            !sameLetters(columnText(columns.get(), 1), expected.type) ||
            sqlite3_column_int(columns.get(), 2) != expected.notNull ||
            sqlite3_column_int(columns.get(), 3) != expected.keyPosition) {
            return false;
        }
    }
    return seen == std::size(kColumns);
}

SqliteSettingsBackend::Contents SqliteSettingsBackend::contentsOfUnreadable() const {
    int error = sqlite3_extended_errcode(db_.get());
    if (error == SQLITE_READONLY_DIRECTORY) return Contents::ReadOnlyDirectory;
    int kind = error & 0xff;
    return kind == SQLITE_NOTADB || kind == SQLITE_CORRUPT ? Contents::NotAStore
                                                           : Contents::Unreadable;
}

bool SqliteSettingsBackend::moveAside() {
    fs::path aside = unusedAsidePath(path_);
    std::error_code error;
    fs::rename(path_, aside, error);
    if (error) {
        Log::error("Saved settings at " + path_.string() +
                   " are not a valid store and cannot be moved aside (" + error.message() +
                   "); changes are kept for this session only");
        return false;
    }
    // A log left beside the bad file belongs to it; a fresh store must not take it for its own.
    for (const char* suffix : kCompanionSuffixes) {
        fs::path companion = path_;
        companion += suffix;
        fs::path companionAside = aside;
        companionAside += suffix;
        fs::rename(companion, companionAside, error);  // absent as a rule
    }
    Log::warning("Saved settings at " + path_.string() +
                 " were not a valid store: moved aside to " + aside.string() +
                 ", starting from the defaults");
    return true;
}

void SqliteSettingsBackend::dropRows(const std::vector<std::string>& keys) {
    Statement drop = prepare("DELETE FROM settings WHERE key = ?1");
    if (!drop) return;
    for (const std::string& key : keys) {
        bindText(drop.get(), 1, key);
        run(drop.get());
    }
}

bool SqliteSettingsBackend::keepCopyAside() {
    const fs::path aside = unusedAsidePath(path_);
    Statement copy = prepare("VACUUM INTO ?1");
    const std::string name = aside.string();
    if (copy) bindText(copy.get(), 1, name);
    if (!copy || sqlite3_step(copy.get()) != SQLITE_DONE) {
        Log::error("Saved settings at " + path_.string() + " cannot be copied aside (" +
                   sqlite3_errmsg(db_.get()) + ")");
        return false;
    }
    Log::warning("Saved settings at " + path_.string() +
                 " held values that cannot be used: kept a copy at " + name);
    return true;
}

bool SqliteSettingsBackend::prepareStore(bool fresh) {
    // Write-ahead log: a write appends to the log and syncs that one file, where a rollback
    // journal syncs journal and database three or four times (here 0.3 ms against 1.1 ms per
    // write). Writes run on the game thread, so fewer syncs mean shorter hitches. A write cut
    // short leaves an uncommitted tail in the log that the next open discards. FULL syncs the log
    // at every commit, so a write has reached the disk when the call returns.
    const bool configured =
        readOnly_ || (exec("PRAGMA journal_mode = WAL") && exec("PRAGMA synchronous = FULL"));
    if (!configured) return false;
    if (fresh && !exec(kCreateTable)) return false;
    selectAll_ = prepare("SELECT key, type, value FROM settings");
    upsert_ = prepare("INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)");
    wipe_ = prepare("DELETE FROM settings");
    begin_ = prepare("BEGIN IMMEDIATE");
    commit_ = prepare("COMMIT");
    rollback_ = prepare("ROLLBACK");
    if (selectAll_ && upsert_ && wipe_ && begin_ && commit_ && rollback_) return true;
    reportFailure("cannot be read");
    return false;
}

bool SqliteSettingsBackend::exec(const char* sql) {
    if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    reportFailure("cannot be written");
    return false;
}

SqliteSettingsBackend::Statement SqliteSettingsBackend::prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    return Statement(statement);
}

bool SqliteSettingsBackend::run(sqlite3_stmt* statement) {
    const bool done = sqlite3_step(statement) == SQLITE_DONE;
    if (!done) reportFailure("cannot be written");
    sqlite3_reset(statement);
    return done;
}

void SqliteSettingsBackend::reportFailure(std::string_view problem) {
    std::size_t kind = static_cast<std::size_t>(sqlite3_extended_errcode(db_.get()) & 0xff);
    if (reportedFailures_.test(kind)) return;
    reportedFailures_.set(kind);
    const char* outlook = kind == SQLITE_BUSY
                              ? "changes are kept and saved once it is free"
                              : "changes are kept in memory and saved if it can be written again";
    Log::error("Saved settings at " + path_.string() + " " + std::string(problem) + " (" +
               sqlite3_errmsg(db_.get()) + "); " + outlook);
}

}  // namespace engine
