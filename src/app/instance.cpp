#include "app/instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

int guardFd = -1;

std::string runtimeFolder() {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg && *xdg) return xdg;
    // No runtime folder: a private one of our own under /tmp.
    std::string dir = "/tmp/quorvan-" + std::to_string(::getuid());
    ::mkdir(dir.c_str(), 0700);
    return dir;
}

}  // namespace

bool takeInstanceGuard() {
    if (guardFd >= 0) return true;
    std::string path = runtimeFolder() + "/QRVN_MUTEX";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // Without a lock file we cannot tell; let the game run rather than refuse to start.
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    guardFd = fd;
    return true;
}

void releaseInstanceGuard() {
    if (guardFd < 0) return;
    ::flock(guardFd, LOCK_UN);
    ::close(guardFd);
    guardFd = -1;
}
