#include "app/instance.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

int guardFd = -1;

std::string environment(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : "";
}

// True when `dir` is a folder of this user's that nobody else may write into. A folder the
// user owns whose mode is too open is tightened to 0700 when `tighten` is set (our own).
bool onlyUserWrites(const std::string& dir, bool followLink, bool tighten) {
    struct stat st {};
    if ((followLink ? ::stat(dir.c_str(), &st) : ::lstat(dir.c_str(), &st)) != 0) return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) == 0) return true;
    return tighten && ::chmod(dir.c_str(), 0700) == 0;
}

std::string cacheHome() {
    std::string cache = environment("XDG_CACHE_HOME");
    if (!cache.empty() && cache[0] == '/') return cache;
    std::string home = environment("HOME");
    if (home.empty())
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    return home.empty() ? "" : home + "/.cache";
}

}  // namespace

std::string instanceGuardFolder() {
    // The runtime folder is the session's, made for the user alone; it is used as it is.
    std::string runtime = environment("XDG_RUNTIME_DIR");
    if (!runtime.empty() && onlyUserWrites(runtime, true, false)) return runtime;
    std::string cache = cacheHome();
    if (cache.empty()) return "";
    ::mkdir(cache.c_str(), 0700);  // an existing one is fine: only our own folder in it matters
    std::string ours = cache + "/quorvan";
    ::mkdir(ours.c_str(), 0700);
    return onlyUserWrites(ours, false, true) ? ours : "";
}

bool takeInstanceGuard() {
    if (guardFd >= 0) return true;
    std::string folder = instanceGuardFolder();
    int fd = -1;
    if (!folder.empty())
        fd = ::open((folder + "/QRVN_MUTEX").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        std::fprintf(stderr,
                     "Quorvan: no folder only you can write to for the single-copy lock (XDG_RUNTIME_DIR or "
                     "~/.cache/quorvan); starting without it\n");
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Only a lock held by another copy stops the start; a file system without locks does not.
        const bool heldElsewhere = errno == EWOULDBLOCK;
        ::close(fd);
        return !heldElsewhere;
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
