/*
 * Checks how settings behave when their directory or file cannot be written: the game keeps its
 * values in memory, one error is logged, and changes are saved if writing becomes possible while
 * the session lasts. Permissions do not bind root, so the fixture first gives up root's effective
 * user id and skips the tests if it cannot. Each case takes away write permission, runs a session,
 * gives the permission back and opens the store again to see what was really saved.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/services/Log.h"
#include "engine/store/Settings.h"
#include "engine/store/SqliteSettingsBackend.h"
#include "engine/store/StoreTestHelpers.h"
#include "engine/store/TempDirectory.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::LogRecorder;
using enginetest::countLines;
using enginetest::openSettings;

// Root writes wherever it likes, so a test run as root acts as an ordinary user while it lasts.
class OrdinaryUser {
public:
    // Changing just the effective id leaves the real one as root, which is what lets the
    // destructor switch back. The flag stays false if the switch fails or was not needed, and then
    // nothing is undone.
    OrdinaryUser() : switched_(geteuid() == 0 && seteuid(kNobody) == 0) {}
    ~OrdinaryUser() {
        // Going on as the wrong user would change what later tests in this process can do, so the
        // run stops here.
        if (switched_ && seteuid(0) != 0) std::abort();
    }
    bool ordinary() const { return geteuid() != 0; }

private:
    static constexpr uid_t kNobody = 65534;
    bool switched_;
};

class SettingsReadOnlyStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!user.ordinary()) GTEST_SKIP() << "cannot act as an ordinary user";
        engine::Log::setConsoleEnabled(false);
    }
    void TearDown() override { engine::Log::setConsoleEnabled(true); }

    // Must stay declared before the directory: members are destroyed in reverse, so the directory
    // is removed before the user is switched back.
    OrdinaryUser user;
    enginetest::TempDirectory dir;  // made and removed as the ordinary user
    LogRecorder log;
};

TEST_F(SettingsReadOnlyStoreTest, GameGoesOnInMemoryWithOneErrorAndTheStoreUntouched) {
    enum class Lock { Directory, File };
    struct Case {
        const char* name;
        bool storeExists;
        Lock lock;
    };
    const Case cases[] = {
        {"read-only directory holding a store", true, Lock::Directory},
        {"read-only store file", true, Lock::File},
        {"read-only directory without a store", false, Lock::Directory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path directory = dir.path() / c.name;
        const fs::path path = directory / "settings.db";
        fs::create_directories(directory);
        if (c.storeExists) openSettings(path)->setInt("level", 4);
        // A locked directory stops new files from being made beside the store, while a locked file
        // stops changes to the store itself.
        const fs::path locked = c.lock == Lock::Directory ? directory : path;
        fs::permissions(locked, fs::perms::owner_write | fs::perms::group_write,
                        fs::perm_options::remove);
        // Drops what preparing the store may have logged, so the counts below belong to the locked
        // session.
        log.lines.clear();

        auto settings = openSettings(path);
        EXPECT_EQ(settings->getInt("level"), c.storeExists ? 4 : 0);
        settings->setInt("level", 9);
        settings->setFloat("Currency", 3.5f);
        settings->setString("levels", "1,2");
        EXPECT_EQ(settings->getInt("level"), 9);
        EXPECT_EQ(settings->getFloat("Currency"), 3.5f);
        EXPECT_EQ(settings->getString("levels"), "1,2");
        settings->deleteAll();
        // Closed before counting, so that anything logged while closing is included: three writes
        // and a delete still add up to one error.
        settings.reset();
        EXPECT_EQ(countLines(log, LogLevel::Error), 1u);
        EXPECT_EQ(countLines(log, LogLevel::Warning), 0u);
        EXPECT_TRUE(log.contains(LogLevel::Error, path.string()));

        fs::permissions(locked, fs::perms::owner_write, fs::perm_options::add);
        log.lines.clear();
        // The stored 4 is still there, so neither the 9 nor the deletion reached the disk.
        EXPECT_EQ(openSettings(path)->getInt("level"), c.storeExists ? 4 : 0);
        EXPECT_TRUE(log.lines.empty());
    }
}

TEST_F(SettingsReadOnlyStoreTest, ChangesLandOnceTheStoreIsWritableAndTheNextSessionSaves) {
    enum class Lock { Directory, File, LeftoverCompanions };
    struct Case {
        const char* name;
        Lock lock;
    };
    const Case cases[] = {
        {"read-only directory", Lock::Directory},
        {"read-only store file", Lock::File},
        {"read-only log and index left beside the store", Lock::LeftoverCompanions},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path directory = dir.path() / c.name;
        const fs::path path = directory / "settings.db";
        fs::create_directories(directory);
        openSettings(path)->setInt("level", 4);
        const auto readOnly = [](const fs::path& p) {
            fs::permissions(p, fs::perms::owner_write | fs::perms::group_write,
                            fs::perm_options::remove);
        };
        if (c.lock == Lock::LeftoverCompanions) {
            // Appending to the path without a separator gives "settings.db-wal" and
            // "settings.db-shm"; the temporary stream creates each as an empty file.
            for (const char* suffix : {"-wal", "-shm"}) {
                fs::path companion = path;
                companion += suffix;
                std::ofstream{companion};
                readOnly(companion);
            }
            auto settings = openSettings(path);
            settings->setInt("level", 9);
            // Leftovers must not hold up saving at all: the change is stored without waiting for a
            // frame.
            EXPECT_FALSE(settings->hasUnsaved());
        } else {
            const fs::path locked = c.lock == Lock::Directory ? directory : path;
            readOnly(locked);
            auto settings = openSettings(path);
            settings->setInt("level", 9);
            // A frame tries the unsaved change again. This one comes while the store is still
            // locked and must keep the change; the one after the permission is restored must store
            // it.
            settings->beginFrame();
            EXPECT_TRUE(settings->hasUnsaved());
            fs::permissions(locked, fs::perms::owner_write, fs::perm_options::add);
            settings->beginFrame();
            EXPECT_FALSE(settings->hasUnsaved());
        }
        EXPECT_EQ(openSettings(path)->getInt("level"), 9);
        // Nothing the session left stops the next one from saving.
        openSettings(path)->setInt("level", 10);
        EXPECT_EQ(openSettings(path)->getInt("level"), 10);
        // Goes through whatever lies in the directory, so companion files count as well as the
        // store.
        for (const auto& entry : fs::directory_iterator(directory)) {
            EXPECT_EQ(::access(entry.path().c_str(), W_OK), 0) << entry.path();
        }
    }
}

}  // namespace
