#include "engine/store/SaveLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine {

SaveLock::SaveLock(const std::filesystem::path& storePath) {
    std::error_code error;
    if (storePath.has_parent_path())
        std::filesystem::create_directories(storePath.parent_path(), error);
    // The file itself is never removed: a process taking the lock while another removed the
    // file would lock a name nobody else sees.
    descriptor_ = ::open(lockPathOf(storePath).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor_ < 0) return;
    if (::flock(descriptor_, LOCK_EX | LOCK_NB) == 0) {
        state_ = State::Held;
        return;
    }
    state_ = errno == EWOULDBLOCK ? State::HeldElsewhere : State::Unavailable;
    ::close(descriptor_);
    descriptor_ = -1;
}

SaveLock::~SaveLock() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

std::filesystem::path SaveLock::lockPathOf(const std::filesystem::path& storePath) {
    std::filesystem::path lock = storePath;
    lock += ".lock";
    return lock;
}

}  // namespace engine
