#pragma once

#include <filesystem>

namespace engine {

// Marks a save as in use by this process for as long as it lives: an advisory lock on a file
// beside the store, which the system lets go when the process ends, however it ends. Programs
// that merely read or copy the store (a backup, the sqlite3 shell) never take it, so only
// another copy of the game is told apart by it.
class SaveLock {
public:
    enum class State {
        Held,           // this process has the save
        HeldElsewhere,  // another process has it
        Unavailable,    // no lock file can be made (a read-only place): nobody can save there
    };

    explicit SaveLock(const std::filesystem::path& storePath);
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    State state() const { return state_; }
    // The lock file of a store.
    static std::filesystem::path lockPathOf(const std::filesystem::path& storePath);

private:
    int descriptor_ = -1;
    State state_ = State::Unavailable;
};

}  // namespace engine
