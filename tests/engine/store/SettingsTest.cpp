/*
 * Exercises Settings alone and over a backend that can be made to refuse commits. A write changes
 * memory at once, then goes to the backend as a list of changes, and the write listener hears the
 * outcome. Changes that a locked backend refuses stay queued and go out again with the next write,
 * at beginFrame or when the Settings is destroyed. The fixture's tests flip the lock between calls
 * and then compare what was stored and heard, so the order of calls within a test matters.
 */
#include "engine/store/Settings.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Settings;
using engine::SettingValue;

TEST(SettingsTest, ReadsYieldTheStoredValueOnlyForItsOwnType) {
    Settings settings;
    settings.setInt("count", 7);
    settings.setFloat("speed", 2.5f);
    settings.setString("name", "kart");

    struct Read {
        const char* key;
        int asInt;
        float asFloat;
        std::string asString;
    };
    // Each key is read through all three getters. The fallbacks differ from every stored value, so
    // a fallback can't pass for a hit: "speed" read as an int gives -1, not a truncated 2.
    const Read reads[] = {
        {"count", 7, -1.0f, "none"},   {"speed", -1, 2.5f, "none"},  {"name", -1, -1.0f, "kart"},
        {"absent", -1, -1.0f, "none"}, {"Count", -1, -1.0f, "none"},  // keys are case-sensitive
    };
    for (const Read& read : reads) {
        SCOPED_TRACE(read.key);
        EXPECT_EQ(settings.getInt(read.key, -1), read.asInt);
        EXPECT_EQ(settings.getFloat(read.key, -1.0f), read.asFloat);
        EXPECT_EQ(settings.getString(read.key, "none"), read.asString);
    }
    EXPECT_TRUE(settings.hasKey("speed"));
    EXPECT_FALSE(settings.hasKey("absent"));
}

TEST(SettingsTest, AWriteOfAnotherTypeReplacesTheValue) {
    Settings settings;
    settings.setInt("level", 3);
    settings.setString("level", "three");
    // A key holds one value of one type, so the old 3 is gone and the int read falls back to -1.
    EXPECT_EQ(settings.getInt("level", -1), -1);
    EXPECT_EQ(settings.getString("level"), "three");
}

TEST(SettingsTest, ListenerHearsEveryWriteEvenOfAnUnchangedValue) {
    Settings settings;
    std::vector<std::pair<std::string, SettingValue>> heard;
    settings.setWriteListener(
        [&](const engine::SettingChange& change, const engine::WriteOutcome&) {
            heard.emplace_back(change.key, change.value);
        });
    settings.setInt("level", 1);
    settings.setInt("level", 1);
    settings.setFloat("Currency", 9.5f);
    // A read is not a write: it must add no fourth entry to the list.
    settings.getInt("level");

    const std::vector<std::pair<std::string, SettingValue>> expected{
        {"level", 1}, {"level", 1}, {"Currency", 9.5f}};
    EXPECT_EQ(heard, expected);
}

// A backend whose commits fail while it is "locked", and which remembers what it stored and
// how long each commit was allowed to wait.
class LockableBackend : public engine::SettingsBackend {
public:
    std::map<std::string, SettingValue, std::less<>> loadAll() override { return {}; }
    // All or nothing: the lock is tested before any change is applied, so a refused commit leaves
    // the stored map as it was. Changes apply in list order, so a wipe followed by a set leaves
    // just the set.
    engine::WriteOutcome commit(const std::vector<engine::SettingChange>& changes,
                                int waitMilliseconds) override {
        // Recorded before the lock is tested, so refused attempts count here, while commits counts
        // only those that succeed.
        waits.push_back(waitMilliseconds);
        if (locked) return {false, "database is locked"};
        for (const engine::SettingChange& change : changes) {
            if (change.kind == engine::SettingChange::Kind::WipeAll) {
                stored.clear();
            } else {
                stored[change.key] = change.value;
            }
        }
        ++commits;
        // A default WriteOutcome means success: the tests expect stored to be true and the reason
        // empty.
        return {};
    }

    bool locked = false;
    std::map<std::string, SettingValue> stored;
    std::vector<int> waits;
    int commits = 0;
};

struct Heard {
    std::string key;
    SettingValue value;
    bool stored;
    std::string reason;
    bool operator==(const Heard&) const = default;
};

class SettingsRetryTest : public ::testing::Test {
protected:
    // The backend's ownership moves into the Settings, so the raw pointer is taken first. It lets
    // a test set the lock and look at the stored values, and it dangles once settings is reset.
    SettingsRetryTest() {
        auto owned = std::make_unique<LockableBackend>();
        backend = owned.get();
        settings = std::make_unique<Settings>(std::move(owned));
        settings->setWriteListener(
            [this](const engine::SettingChange& change, const engine::WriteOutcome& outcome) {
                // A wipe concerns no single key, so it is logged under a marker. Its value
                // compares equal to int 0 in the expected events.
                const std::string key =
                    change.kind == engine::SettingChange::Kind::WipeAll ? "*wipe*" : change.key;
                heard.push_back({key, change.value, outcome.stored, outcome.reason});
            });
    }

    LockableBackend* backend;
    std::unique_ptr<Settings> settings;
    std::vector<Heard> heard;
};

TEST_F(SettingsRetryTest, AFailedWriteIsReportedThenStoredByTheNextWrite) {
    backend->locked = true;
    settings->setInt("level", 3);
    settings->setFloat("Currency", 40.0f);
    EXPECT_TRUE(backend->stored.empty());
    EXPECT_EQ(settings->getInt("level"), 3);  // the game plays on with the value

    backend->locked = false;
    // This write carries the two queued changes with it. They are older, so they land and are
    // reported ahead of HapticOn.
    settings->setInt("HapticOn", 0);
    const std::map<std::string, SettingValue> expected{
        {"level", 3}, {"Currency", 40.0f}, {"HapticOn", 0}};
    EXPECT_EQ(backend->stored, expected);
    const std::vector<Heard> events{
        {"level", 3, false, "database is locked"},
        {"Currency", 40.0f, false, "database is locked"},
        {"level", 3, true, ""},
        {"Currency", 40.0f, true, ""},
        {"HapticOn", 0, true, ""},
    };
    EXPECT_EQ(heard, events);
}

TEST_F(SettingsRetryTest, ALaterValueOfTheSameKeyReplacesTheUnsavedOne) {
    backend->locked = true;
    settings->setInt("level", 3);
    backend->locked = false;
    settings->setInt("level", 4);
    EXPECT_EQ(backend->stored, (std::map<std::string, SettingValue>{{"level", 4}}));
    EXPECT_EQ(heard.back(), (Heard{"level", 4, true, ""}));
    // One failure for 3 and one success for 4: the replaced 3 is never reported as stored.
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(SettingsRetryTest, UnsavedValuesAreTriedOnceMoreWhenTheSettingsClose) {
    backend->locked = true;
    settings->setInt("level", 2);
    backend->locked = false;
    std::map<std::string, SettingValue> stored;
    // The backend dies with the settings; look at what it held just before.
    settings->setWriteListener([&](const engine::SettingChange&, const engine::WriteOutcome&) {
        stored = backend->stored;
    });
    // Destroying the Settings makes the last attempt. The listener runs after the commit but while
    // the backend still exists, so it can copy the map; backend must not be used after this line.
    settings.reset();
    EXPECT_EQ(stored, (std::map<std::string, SettingValue>{{"level", 2}}));
}

TEST_F(SettingsRetryTest, AFrameWaitsForAHeldStoreOnceAndLaterFramesTryAgain) {
    backend->locked = true;
    // With nothing unsaved, this makes no commit: the waits below come from the three writes
    // alone.
    settings->beginFrame();
    settings->setInt("level", 3);
    settings->setFloat("Currency", 40.0f);
    settings->setInt("level", 4);
    // The first write may wait; once the store proved held, the rest of the frame does not.
    EXPECT_EQ(backend->waits, (std::vector<int>{Settings::kFrameWaitMilliseconds, 0, 0}));
    backend->waits.clear();
    // Each new frame earns one full wait again, so two frames against a held store give two full
    // waits and no zero.
    settings->beginFrame();
    settings->beginFrame();
    EXPECT_EQ(backend->waits, (std::vector<int>{Settings::kFrameWaitMilliseconds,
                                                Settings::kFrameWaitMilliseconds}));
    EXPECT_TRUE(backend->stored.empty());

    backend->locked = false;
    settings->beginFrame();
    EXPECT_EQ(backend->stored,
              (std::map<std::string, SettingValue>{{"level", 4}, {"Currency", 40.0f}}));
    EXPECT_FALSE(settings->hasUnsaved());
    // Each value's failure is told once, however often it was tried; then its landing.
    const std::vector<Heard> events{
        {"level", 3, false, "database is locked"},
        {"Currency", 40.0f, false, "database is locked"},
        {"level", 4, false, "database is locked"},
        {"level", 4, true, ""},
        {"Currency", 40.0f, true, ""},
    };
    EXPECT_EQ(heard, events);
}

TEST_F(SettingsRetryTest, AGroupReachesTheStoreInOneCommitWhenItsOutermostScopeEnds) {
    {
        // The scope needs a name: an unnamed temporary would end at this statement and group
        // nothing.
        const Settings::Group outer(*settings);
        settings->setFloat("Currency", 10.0f);
        {
            const Settings::Group inner(*settings);
            settings->setInt("IncRateLevel", 1);
        }
        // The inner scope has ended, but the outer one still holds back both the commit and its
        // events.
        EXPECT_EQ(backend->commits, 0);
        EXPECT_TRUE(heard.empty());
        settings->setFloat("IncRateCost", 175.0f);
        EXPECT_EQ(settings->getFloat("IncRateCost"), 175.0f);  // memory is current at once
    }
    EXPECT_EQ(backend->commits, 1);
    EXPECT_EQ(backend->stored,
              (std::map<std::string, SettingValue>{
                  {"Currency", 10.0f}, {"IncRateLevel", 1}, {"IncRateCost", 175.0f}}));
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(SettingsRetryTest, AWipeMeetingALockIsKeptRetriedAndToldLikeAnyWrite) {
    // Filled behind the Settings' back, after it loaded, so that the wipe has something in the
    // store to remove.
    backend->stored = {{"level", 5}, {"Currency", 900.0f}};
    backend->locked = true;
    settings->setInt("IncRateLevel", 2);  // unsaved, and moot once everything is wiped
    settings->deleteAll();
    settings->setInt("level", 0);
    EXPECT_FALSE(settings->hasKey("IncRateLevel"));
    backend->locked = false;
    // The queue is now the wipe, then level 0. The store goes from two keys to none to level 0; in
    // the reverse order it would end empty. IncRateLevel was dropped by the wipe, so it has no
    // stored event.
    settings->beginFrame();
    EXPECT_EQ(backend->stored, (std::map<std::string, SettingValue>{{"level", 0}}));
    const std::vector<Heard> events{
        {"IncRateLevel", 2, false, "database is locked"},
        {"*wipe*", 0, false, "database is locked"},
        {"level", 0, false, "database is locked"},
        {"*wipe*", 0, true, ""},
        {"level", 0, true, ""},
    };
    EXPECT_EQ(heard, events);
}

TEST_F(SettingsRetryTest, AWipeStillUnsavedAtCloseIsTriedThen) {
    backend->stored = {{"level", 5}};
    backend->locked = true;
    settings->deleteAll();
    backend->locked = false;
    // Starts non-empty, so the final check fails if the listener is never called at close.
    std::map<std::string, SettingValue> stored{{"unset", 1}};
    settings->setWriteListener([&](const engine::SettingChange&, const engine::WriteOutcome&) {
        stored = backend->stored;
    });
    settings.reset();
    EXPECT_TRUE(stored.empty());
}

TEST_F(SettingsRetryTest, NonFiniteFloatsStayInMemoryAndAreNeverWrittenOrRetried) {
    for (const float bad :
         {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
          std::numeric_limits<float>::quiet_NaN()}) {
        settings->setFloat("CurrentKartXP", bad);
        // The backend is not locked here, so the refusal comes from the value itself.
        EXPECT_FALSE(heard.back().stored) << bad;
        EXPECT_EQ(heard.back().reason, "not a finite number");
    }
    // A later write would carry along anything still queued, so finding just level in the store
    // shows that the bad floats were not kept for a retry.
    settings->setInt("level", 1);
    EXPECT_EQ(backend->stored, (std::map<std::string, SettingValue>{{"level", 1}}));
}

TEST(SettingsTest, DeleteAllForgetsEveryKey) {
    Settings settings;
    settings.setInt("level", 4);
    settings.setString("levels", "1,2");
    settings.deleteAll();
    EXPECT_FALSE(settings.hasKey("level"));
    EXPECT_FALSE(settings.hasKey("levels"));
    // The fallback 11 differs from the old 4, so a surviving value would show.
    EXPECT_EQ(settings.getInt("level", 11), 11);
}

}  // namespace
