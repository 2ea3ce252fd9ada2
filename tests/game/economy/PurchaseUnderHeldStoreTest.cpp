/*
 * Buys an upgrade while a second SQLite connection holds the write lock for ten real seconds, and
 * checks that frames keep running and the purchase reaches the disk once the lock is gone.
 * WaitLedger sits between Settings and the SQLite store and books failed waits by frame, while the
 * write listener records the outcomes by key. The ledger store has to be installed before the
 * scene is opened, so that the game loads from it.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/SqliteSettingsBackend.h"
#include "engine/store/TempDirectory.h"
#include "game/economy/ShopFixture.h"

namespace {

using engine::SettingChange;
using engine::Settings;
using engine::SettingValue;

// The game's store, with a ledger of how long each frame let it wait for a lock in vain.
class WaitLedger final : public engine::SettingsBackend {
public:
    WaitLedger(const std::filesystem::path& path, engine::Engine& engine)
        : store_(path), engine_(engine) {}
    std::map<std::string, SettingValue, std::less<>> loadAll() override { return store_.loadAll(); }
    engine::WriteOutcome commit(const std::vector<SettingChange>& changes,
                                int waitMilliseconds) override {
        engine::WriteOutcome outcome = store_.commit(changes, waitMilliseconds);
        // A commit that failed after waiting waited the whole time.
        if (!outcome.stored) waitedInVain[engine_.time().frameCount()] += waitMilliseconds;
        return outcome;
    }

    // Several commits may fall in one frame, so their waits add up under that frame's number. A
    // failed commit with a wait of 0 still leaves an entry, which lets the test count the frames
    // that tried.
    std::map<std::uint64_t, int> waitedInVain;

private:
    engine::SqliteSettingsBackend store_;
    engine::Engine& engine_;
};

class PurchaseUnderHeldStoreTest : public testing_support::ShopFixture {};

TEST_F(PurchaseUnderHeldStoreTest, ALockHeldTenSecondsStallsNoFrameAndThePurchaseLandsAfter) {
    enginetest::TempDirectory dir;
    const auto path = dir.path() / "settings.db";
    engine::SqliteSettingsBackend(path).commit({SettingChange::set("Currency", 1000.0f)}, 0);
    auto owned = std::make_unique<WaitLedger>(path, engine);
    // The reference stays valid after the move below, which hands over ownership but leaves the
    // object in place.
    WaitLedger& ledger = *owned;
    engine.setSettings(std::make_unique<Settings>(std::move(owned)));
    std::vector<std::string> heard;
    saved().setWriteListener([&](const SettingChange& change, const engine::WriteOutcome& outcome) {
        heard.push_back((outcome.stored ? "save " : "save_failed ") + change.key);
    });
    open();
    heard.clear();

    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock without writing anything, so the game's own connection
    // cannot commit until this one ends its transaction.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_TRUE(press("Buy:Rate"));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int framesWhileHeld = 0;
    for (; std::chrono::steady_clock::now() < until; ++framesWhileHeld) frames(1);
    EXPECT_EQ(money(), 900.0f);  // the game plays on with the purchase
    // A key reports its failure once, however many frames try it again.
    const std::vector<std::string> whileHeld{"save_failed Currency", "save_failed IncRateLevel",
                                             "save_failed IncRateCost"};
    EXPECT_EQ(heard, whileHeld);
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    frames(1);

    // Every frame under the lock tried again, none waited past the bound.
    EXPECT_GE(ledger.waitedInVain.size(), static_cast<std::size_t>(framesWhileHeld));
    for (const auto& [frame, waited] : ledger.waitedInVain)
        EXPECT_LE(waited, Settings::kFrameWaitMilliseconds) << "frame " << frame;
    std::vector<std::string> afterwards = whileHeld;
    afterwards.insert(afterwards.end(), {"save Currency", "save IncRateLevel", "save IncRateCost"});
    EXPECT_EQ(heard, afterwards);
    // A fresh backend reads the file itself, since Settings already answered 900 while the
    // purchase was not yet on disk.
    const auto stored = engine::SqliteSettingsBackend(path).loadAll();
    EXPECT_EQ(stored.at("Currency"), SettingValue(900.0f));
    EXPECT_EQ(stored.at("IncRateLevel"), SettingValue(1));
    EXPECT_EQ(stored.at("IncRateCost"), SettingValue(175.0f));
}

}  // namespace
