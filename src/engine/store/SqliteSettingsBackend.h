#pragma once

#include <bitset>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/store/SettingsBackend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Saved settings in an SQLite file, one row per key with its type and value. A file that is not
// such a store is moved aside and a fresh store takes its place; a store that cannot be written
// leaves the game running on the values in memory.
class SqliteSettingsBackend final : public SettingsBackend {
public:
    // How long opening the store waits for a lock another connection holds.
    static constexpr int kBusyTimeoutMilliseconds = 3000;

    explicit SqliteSettingsBackend(std::filesystem::path path,
                                   int busyTimeoutMilliseconds = kBusyTimeoutMilliseconds);
    ~SqliteSettingsBackend() override;
    SqliteSettingsBackend(const SqliteSettingsBackend&) = delete;
    SqliteSettingsBackend& operator=(const SqliteSettingsBackend&) = delete;

    // $XDG_DATA_HOME/<appFolder>/settings.db, else $HOME/.local/share/<appFolder>/settings.db.
    static std::filesystem::path defaultPath(std::string_view appFolder);

    std::map<std::string, SettingValue, std::less<>> loadAll() override;
    WriteOutcome commit(const std::vector<SettingChange>& changes, int waitMilliseconds) override;

private:
    struct CloseDatabase {
        void operator()(sqlite3* db) const;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

    // What an opened file holds: our table, nothing yet, something else, a store that can only be
    // read as a snapshot (its directory is read-only), or nothing SQLite can read as it is opened
    // now (a full disk, for one).
    enum class Contents { Store, Empty, NotAStore, ReadOnlyDirectory, Unreadable };

    void open();
    void close();
    bool createDirectory();
    bool connect(const std::string& name, int flags, int waitMilliseconds);
    // Reads the file as it stands, writing nothing beside it; nothing can be stored.
    void openSnapshot();
    // A store that could not be written may have become writable (its lock released, its
    // permissions restored): true when it has been opened for writing again.
    bool reopenWritable(int waitMilliseconds);
    bool fileReadOnly() const;
    // Cheap checks that a reopen could succeed.
    bool mayBeWritable() const;
    void makeCompanionsWritable();
    Contents inspect();
    bool hasOurTable();
    // A consistent copy of the store beside it, under the name a damaged file gets.
    bool keepCopyAside();
    void dropRows(const std::vector<std::string>& keys);
    // What a file that SQLite failed to read is taken for.
    Contents contentsOfUnreadable() const;
    bool moveAside();
    // Sets the store up for use, making its table when it is fresh.
    bool prepareStore(bool fresh);
    bool exec(const char* sql);
    Statement prepare(const char* sql);
    bool run(sqlite3_stmt* statement);
    bool apply(const SettingChange& change);
    // Undoes the transaction under way, with the reason it failed.
    WriteOutcome rollBack();
    void reportFailure(std::string_view problem);

    std::filesystem::path path_;
    int busyTimeoutMilliseconds_;
    // Read from a snapshot: nothing can be written.
    bool readOnly_ = false;
    // Declared before the statements so that they are finalized before it closes.
    std::unique_ptr<sqlite3, CloseDatabase> db_;
    Statement selectAll_;
    Statement upsert_;
    Statement wipe_;
    Statement begin_;
    Statement commit_;
    Statement rollback_;
    // Primary SQLite result codes already logged: a failing store logs each kind of failure once.
    std::bitset<256> reportedFailures_;
};

}  // namespace engine
