/*
 * Runs the settings against real SQLite files: values across reopening, damaged or foreign files,
 * odd rows, locks held by another connection, and a full disk. Most tests prepare a file through
 * the helpers, run a session through Settings, and then load the file with a new backend, so the
 * comparison is with what is on disk and not with what the session remembers. The fixture records
 * log lines from start to end, which lets a test also check that nothing, or exactly one thing,
 * was reported.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/Log.h"
#include "engine/store/FullDiskVfs.h"
#include "engine/store/Settings.h"
#include "engine/store/SqliteSettingsBackend.h"
#include "engine/store/StoreTestHelpers.h"
#include "engine/store/TempDirectory.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::LogRecorder;
using engine::Settings;
using engine::SettingValue;
using engine::SqliteSettingsBackend;
using enginetest::countLines;
using enginetest::openSettings;
using SettingMap = std::map<std::string, SettingValue, std::less<>>;

// A file that cannot be opened gives an empty string, so callers that need content check for it.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content; the temporary stream is closed at the end of the statement, so the
// bytes are there for the next reader.
void writeBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A failed ASSERT leaves this helper but not the test that called it, which goes on with the
// failure recorded.
void execSql(const fs::path& path, const char* sql) {
    fs::create_directories(path.parent_path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Picks the setter by the type the value holds, so a table of mixed values can be written through
// the public calls.
void set(Settings& settings, const std::string& key, const SettingValue& value) {
    if (const int* number = std::get_if<int>(&value)) {
        settings.setInt(key, *number);
    } else if (const float* real = std::get_if<float>(&value)) {
        settings.setFloat(key, *real);
    } else {
        settings.setString(key, std::get<std::string>(value));
    }
}

// The backend is a temporary, closed again on return, so it holds nothing open during the steps
// that follow.
SettingMap reopenAndLoad(const fs::path& path) {
    return SqliteSettingsBackend(path).loadAll();
}

// The settings object is destroyed on return, which closes the store before a caller reads or cuts
// the file. Several tests expect these three values.
void makeRealStore(const fs::path& path) {
    auto settings = openSettings(path);
    settings->setInt("level", 4);
    settings->setFloat("Currency", 120.5f);
    settings->setString("levels", "1,2,3");
}

// A SQLite header takes 100 bytes, so 60 cuts inside it. With pages of 4096 bytes, 4096 leaves the
// first page alone and 6000 ends within the second.
void cutRealStore(const fs::path& path, std::size_t size) {
    makeRealStore(path);
    writeBytes(path, readBytes(path).substr(0, size));
}

// The order of a directory listing is not fixed, so callers expect a single file or sort what they
// read.
std::vector<fs::path> asideFiles(const fs::path& path) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(path.parent_path())) {
        if (entry.path().filename().string().starts_with("settings.db.bad-")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

class SettingsSqliteTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::setConsoleEnabled(false); }
    void TearDown() override { engine::Log::setConsoleEnabled(true); }

    // One level down, so opening also has to make the directory.
    fs::path path() const { return dir.path() / "orbkart" / "settings.db"; }

    enginetest::TempDirectory dir;
    LogRecorder log;
};

TEST_F(SettingsSqliteTest, ValuesSurviveReopen) {
    // The names and values are chosen to break careless SQL and string handling: quotes, an empty
    // key, and zero bytes, which need an explicit length to get into the string at all.
    const SettingMap values{
        {"level", INT_MAX},
        {"low", INT_MIN},
        {"Currency", 0.1f},
        {"far", std::numeric_limits<float>::max()},
        {"levels", std::string("1,2,3")},
        {"blank", std::string()},
        {"it's'); DROP TABLE settings; --", std::string("o'k \" ;")},
        {std::string("nul\0key", 7), std::string("a\0b", 3)},
        {"", 5},
        {"retyped", std::string("now a string")},
    };
    {
        auto settings = openSettings(path());
        // Stored first as a number and then as text, so the second write has to replace the type
        // along with the value.
        settings->setInt("retyped", 1);
        for (const auto& [key, value] : values) set(*settings, key, value);
    }
    // Comparing whole maps also catches rows that should not be there.
    EXPECT_EQ(reopenAndLoad(path()), values);
    EXPECT_EQ(openSettings(path())->getFloat("Currency"), 0.1f);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(SettingsSqliteTest, DeleteAllSurvivesReopen) {
    makeRealStore(path());
    {
        auto settings = openSettings(path());
        settings->deleteAll();
        // A write after the deletion shows that the store is still usable and that the deletion
        // does not swallow later changes.
        settings->setInt("afterwards", 1);
    }
    EXPECT_EQ(reopenAndLoad(path()), (SettingMap{{"afterwards", 1}}));
}

struct BadFile {
    const char* name;
    void (*make)(const fs::path& path);
};

// GoogleTest finds this by its name and prints the case name in failures instead of the raw bytes
// of the struct.
void PrintTo(const BadFile& file, std::ostream* out) {
    *out << file.name;
}

class SettingsBadFileTest : public SettingsSqliteTest,
                            public ::testing::WithParamInterface<BadFile> {};

TEST_P(SettingsBadFileTest, IsMovedAsideAndTheGameStartsFromDefaults) {
    GetParam().make(path());
    // Read before opening, because opening moves the file away. The check for content guards
    // against a maker that produced nothing, since an empty file counts as a fresh store.
    const std::string original = readBytes(path());
    ASSERT_FALSE(original.empty());

    auto settings = openSettings(path());
    EXPECT_FALSE(settings->hasKey("level"));
    const auto aside = asideFiles(path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readBytes(aside[0]), original);
    // One line has to tell the player both which file was bad and where it went.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, LogLevel::Warning);
    EXPECT_NE(log.lines[0].text.find(path().string()), std::string::npos);
    EXPECT_NE(log.lines[0].text.find(aside[0].string()), std::string::npos);

    settings->setInt("level", 1);
    settings.reset();
    // The replacement must be a sound store itself: it keeps a value and opens again without
    // another line in the log.
    EXPECT_EQ(reopenAndLoad(path()), (SettingMap{{"level", 1}}));
    EXPECT_EQ(log.lines.size(), 1u);
}

// The last argument turns each case name into part of the test name, so the names may hold letters
// and digits but no spaces.
INSTANTIATE_TEST_SUITE_P(
    SettingsStore, SettingsBadFileTest,
    ::testing::Values(
        BadFile{"Garbage",
                [](const fs::path& p) { writeBytes(p, std::string(3000, 'Z') + "not a store"); }},
        BadFile{"TextFile", [](const fs::path& p) { writeBytes(p, "level=4\n"); }},
        BadFile{"CutInsideTheHeader", [](const fs::path& p) { cutRealStore(p, 60); }},
        BadFile{"CutAfterTheFirstPage", [](const fs::path& p) { cutRealStore(p, 4096); }},
        BadFile{"CutInsideTheSecondPage", [](const fs::path& p) { cutRealStore(p, 6000); }},
        // Only the integrity check notices: the rows still read.
        BadFile{"RowsOutOfOrder",
                [](const fs::path& p) {
                    makeRealStore(p);
                    // Page 2 holds the table; swap the first two cell pointers after its header.
                    std::string bytes = readBytes(p);
                    // Page 2 begins at byte 4096 and its leaf header takes 8 bytes, so the
                    // two-byte pointers start at 4104. Bytes 4104-4105 trade places with
                    // 4106-4107, which leaves both rows readable but in the wrong order.
                    std::swap_ranges(bytes.begin() + 4104, bytes.begin() + 4106,
                                     bytes.begin() + 4106);
                    writeBytes(p, bytes);
                }},
        BadFile{"DatabaseOfAnotherProgram",
                [](const fs::path& p) {
                    // A healthy database, but without a settings table.
                    execSql(p, "CREATE TABLE scores (id INTEGER PRIMARY KEY, points REAL)");
                }},
        BadFile{"TableWithoutItsKey",
                [](const fs::path& p) {
                    // The columns match, but without a primary key nothing keeps a key from
                    // appearing twice.
                    execSql(p,
                            "CREATE TABLE settings (key TEXT NOT NULL, type TEXT NOT NULL, "
                            "value NOT NULL)");
                }},
        BadFile{"TableOfAnotherShape",
                [](const fs::path& p) {
                    execSql(p, "CREATE TABLE settings (name TEXT, value TEXT)");
                }}),
    [](const ::testing::TestParamInfo<BadFile>& file) { return std::string(file.param.name); });

TEST_F(SettingsSqliteTest, EveryBadFileIsKeptAsideWithoutOverwritingAnEarlierOne) {
    // The second round overwrites the new store that the first one left, so two bad files are
    // found under the same path.
    for (const char* bytes : {"first bad file", "second bad file"}) {
        writeBytes(path(), bytes);
        openSettings(path());
    }
    std::vector<std::string> kept;
    for (const fs::path& aside : asideFiles(path())) kept.push_back(readBytes(aside));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first bad file", "second bad file"}));
}

TEST_F(SettingsSqliteTest, EmptyFileIsAFreshStore) {
    // What a first start killed before its first write leaves behind.
    writeBytes(path(), "");
    // Zero bytes is a valid empty database to SQLite, so nothing is moved aside and nothing is
    // logged.
    openSettings(path())->setInt("level", 2);
    EXPECT_EQ(reopenAndLoad(path()), (SettingMap{{"level", 2}}));
    EXPECT_TRUE(asideFiles(path()).empty());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(SettingsSqliteTest, RowsWithoutAFiniteValueOfTheirTypeAreSkippedAndTheStoreKeptAside) {
    // Good rows are there first, to show that the bad ones added next do not take them down. Among
    // those, 1099511627776 does not fit an int, 1e308 is a finite double but past float range, and
    // -9e999 becomes infinite as SQLite reads it.
    makeRealStore(path());
    execSql(path(),
            "INSERT INTO settings VALUES ('word', 'int', 'seven'), ('flag', 'bool', 1), "
            "('huge', 'int', 1099511627776), ('real', 'float', 'x'), ('num', 'string', 3), "
            "('CurrentKartXP', 'float', 1e308), ('far', 'float', -9e999)");
    const SettingMap loaded = reopenAndLoad(path());
    EXPECT_EQ(loaded, (SettingMap{{"level", 4}, {"Currency", 120.5f}, {"levels", "1,2,3"}}));
    // The quotes are part of the search, so 'far' cannot match inside a longer word.
    for (const char* key :
         {"'word'", "'flag'", "'huge'", "'real'", "'num'", "'CurrentKartXP'", "'far'"}) {
        EXPECT_TRUE(log.contains(LogLevel::Warning, key)) << key;
    }
    // Before the game writes its defaults over them, the rows as they were are kept aside.
    const auto aside = asideFiles(path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(log.contains(LogLevel::Warning, aside[0].string()));
    EXPECT_EQ(countLines(log, LogLevel::Error), 0u);
    openSettings(path())->setFloat("CurrentKartXP", 0.0f);
    // The copy is made once: the rows it keeps are gone from the store.
    log.lines.clear();
    // The three good rows and the newly written 'CurrentKartXP' make four.
    EXPECT_EQ(reopenAndLoad(path()).size(), 4u);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(asideFiles(path()).size(), 1u);
    // The copy is read with plain SQLite, because the backend would skip the very row being looked
    // for.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(aside[0].c_str(), &db), SQLITE_OK);
    sqlite3_stmt* row = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = 'CurrentKartXP'", -1, &row,
                       nullptr);
    ASSERT_EQ(sqlite3_step(row), SQLITE_ROW);
    // Still the full double, so the copy was taken before the value was dropped or replaced.
    EXPECT_EQ(sqlite3_column_double(row, 0), 1e308);
    sqlite3_finalize(row);
    sqlite3_close(db);
}

TEST_F(SettingsSqliteTest, AWholeNumberUnderAFloatKeyIsThatFloat) {
    makeRealStore(path());
    // As the sqlite3 shell stores "UPDATE settings SET value = 500 WHERE key = 'Currency'".
    execSql(path(),
            "UPDATE settings SET value = 500 WHERE key = 'Currency';"
            "INSERT INTO settings VALUES ('HighScoreZ', 'float', -3), "
            "('far', 'float', 9223372036854775807)");
    // An integer can sit in the value column although the type column says float, so loading has
    // to convert it instead of treating the row as damaged.
    const SettingMap loaded = reopenAndLoad(path());
    EXPECT_EQ(loaded.at("Currency"), SettingValue(500.0f));
    EXPECT_EQ(loaded.at("HighScoreZ"), SettingValue(-3.0f));
    // The largest 64-bit integer has no exact float; both sides round to 9223372036854775808.
    EXPECT_EQ(loaded.at("far"), SettingValue(9223372036854775807.0f));
    EXPECT_TRUE(asideFiles(path()).empty());
    EXPECT_TRUE(log.lines.empty());
}

// The table differs from the usual one in letter case and line breaks, so a plain comparison of
// its SQL text would wrongly set the file aside.
TEST_F(SettingsSqliteTest, AStoreWhoseTableIsWrittenInAnotherHandIsStillOurs) {
    execSql(path(),
            "create table settings(\n  key text primary key not null,\n  type text not null,\n"
            "  value not null\n)");
    execSql(path(), "INSERT INTO settings VALUES ('level', 'int', 3)");
    openSettings(path())->setFloat("Currency", 5.0f);
    EXPECT_EQ(reopenAndLoad(path()), (SettingMap{{"level", 3}, {"Currency", 5.0f}}));
    EXPECT_TRUE(asideFiles(path()).empty());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(SettingsSqliteTest, AWriteMeetingALockIsKeptAndStoredByTheNextWrite) {
    makeRealStore(path());
    Settings settings(std::make_unique<SqliteSettingsBackend>(path(), 20));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &other), SQLITE_OK);
    // Takes the write lock at once without changing anything. Other connections can still read,
    // but their writes are refused until the COMMIT.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::vector<engine::WriteOutcome> outcomes;
    // The listener hears of each change together with its result, which shows the refusal to the
    // caller and not just to the log.
    settings.setWriteListener(
        [&](const engine::SettingChange&, const engine::WriteOutcome& outcome) {
            outcomes.push_back(outcome);
        });
    settings.setInt("level", 5);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].stored);
    EXPECT_EQ(outcomes[0].reason, "database is locked");
    EXPECT_EQ(countLines(log, LogLevel::Error), 1u);

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Writing a different key is enough to bring the earlier change along: level 5 is stored too,
    // though it is not set again.
    settings.setInt("HapticOn", 0);
    EXPECT_EQ(
        reopenAndLoad(path()),
        (SettingMap{{"level", 5}, {"Currency", 120.5f}, {"levels", "1,2,3"}, {"HapticOn", 0}}));
}

TEST_F(SettingsSqliteTest, AWriteMeetingALockLandsOnTheFirstFrameAfterItIsFree) {
    makeRealStore(path());
    auto settings = openSettings(path());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    settings->setInt("level", 5);
    // The lock is still held, so this attempt fails and the change has to remain pending.
    settings->beginFrame();
    EXPECT_TRUE(settings->hasUnsaved());
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // No setter is called after the lock is gone; the frame alone stores the change.
    settings->beginFrame();
    EXPECT_FALSE(settings->hasUnsaved());
    EXPECT_EQ(reopenAndLoad(path()).at("level"), SettingValue(5));
    // The lock was only passing: the log does not say the change is lost.
    EXPECT_TRUE(log.contains(LogLevel::Error, "saved once it is free"));
    EXPECT_FALSE(log.contains(LogLevel::Error, "session only"));
}

TEST_F(SettingsSqliteTest, AStoreHeldPastTheWaitAtTheStartIsWrittenOnceItIsFree) {
    makeRealStore(path());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &other), SQLITE_OK);
    // Not even readable while it is held this way.
    ASSERT_EQ(sqlite3_exec(other,
                           "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;"
                           "UPDATE settings SET value = 5 WHERE key = 'level'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Opened while the store is held, so the stored values cannot be read yet and Currency is set
    // without knowing them.
    Settings settings(std::make_unique<SqliteSettingsBackend>(path(), 20));
    settings.setFloat("Currency", 7.0f);
    settings.beginFrame();
    EXPECT_TRUE(settings.hasUnsaved());
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    settings.beginFrame();
    EXPECT_FALSE(settings.hasUnsaved());
    // Level 5 comes from the other connection and levels from before, so the late write added its
    // own key and did not replace the rest with defaults.
    EXPECT_EQ(reopenAndLoad(path()),
              (SettingMap{{"level", 5}, {"Currency", 7.0f}, {"levels", "1,2,3"}}));
}

TEST_F(SettingsSqliteTest, AGroupIsStoredWholeOrNotAtAll) {
    makeRealStore(path());
    {
        auto settings = openSettings(path());
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path().c_str(), &other), SQLITE_OK);
        {
            // The end of this scope closes the group. The lock is taken just before that, so the
            // group meets it as a whole.
            const Settings::Group group(*settings);
            settings->setInt("level", 9);
            settings->setFloat("Currency", 1.5f);
            // Between the two writes another program takes the store: neither lands.
            ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        // Reading works while the lock is held, and it shows both old values rather than a mix.
        EXPECT_EQ(reopenAndLoad(path()),
                  (SettingMap{{"level", 4}, {"Currency", 120.5f}, {"levels", "1,2,3"}}));
        // No write or frame follows, so the group is stored as the settings object is destroyed at
        // the end of the block, with the lock already free.
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
    EXPECT_EQ(reopenAndLoad(path()),
              (SettingMap{{"level", 9}, {"Currency", 1.5f}, {"levels", "1,2,3"}}));
}

TEST_F(SettingsSqliteTest, OnAFullDiskTheStoreIsReadAndTheGamePlaysOnWithOneError) {
    makeRealStore(path());
    const std::string original = readBytes(path());
    {
        // Declared before the settings so that it is in place when the store is opened and is
        // destroyed after the store is closed.
        enginetest::FullDiskVfs fullDisk;
        auto settings = openSettings(path());
        EXPECT_EQ(settings->getInt("level"), 4);
        EXPECT_EQ(settings->getFloat("Currency"), 120.5f);
        settings->setInt("level", 5);
        settings->setFloat("Currency", 1.0f);
        EXPECT_EQ(settings->getInt("level"), 5);
    }
    // Two failed writes and the closing give a single error, counted after the block so that
    // closing is included.
    EXPECT_EQ(countLines(log, LogLevel::Error), 1u);
    EXPECT_TRUE(log.contains(LogLevel::Error, "cannot be written"));
    EXPECT_EQ(countLines(log, LogLevel::Warning), 0u);
    EXPECT_TRUE(asideFiles(path()).empty());
    // Byte for byte the same, so neither opening, writing nor closing left a mark on the file.
    EXPECT_EQ(readBytes(path()), original);
}

TEST_F(SettingsSqliteTest, NotANumberStaysInMemoryAndLeavesTheStoredValue) {
    makeRealStore(path());
    {
        auto settings = openSettings(path());
        settings->setFloat("Currency", std::nanf(""));
        // NaN is not equal to itself, so an equality check could not show that the session kept
        // it.
        EXPECT_TRUE(std::isnan(settings->getFloat("Currency")));
    }
    EXPECT_TRUE(log.contains(LogLevel::Warning, "'Currency' is not a finite number"));
    // A new session gets the last finite value, 120.5, not a default.
    EXPECT_EQ(openSettings(path())->getFloat("Currency"), 120.5f);
}

}  // namespace
