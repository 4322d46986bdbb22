#include "app/instance.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/windows/raise_request.h"

namespace {

int guardFd = -1;

// The knock: a named pipe beside the lock that the running copy reads. A second start writes a
// byte; the listener turns it into a request to raise the window. A pipe needs no process ids
// (which a stale lock file could get wrong) and nothing of the desktop's.
constexpr const char* KNOCK_NAME = "/QRVN_KNOCK";
std::string knockPath;
int knockFd = -1;
int stopPipe[2] = {-1, -1};
// Made with new and never deleted while it runs: a game ended by exit() (its display gone)
// must not stop at a thread still running in a static's destructor.
std::thread* listener = nullptr;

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

// Opens the knock pipe at `path` only if it is a pipe of this user's: never a link or a file
// someone else left there.
int openKnock(const std::string& path, int mode) {
    int fd = ::open(path.c_str(), mode | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void listen() {
    pollfd watched[2] = {{knockFd, POLLIN, 0}, {stopPipe[0], POLLIN, 0}};
    for (;;) {
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (watched[1].revents) return;
        if (watched[0].revents & POLLIN) {
            char bytes[64];
            bool knocked = false;
            while (::read(knockFd, bytes, sizeof bytes) > 0) knocked = true;  // several knocks: one raise
            if (knocked) wm::requestRaise();
        }
    }
}

// Makes the knock pipe beside the lock and listens to it. Without it the game runs as before:
// a second start then only exits.
void startListening(const std::string& folder) {
    knockPath = folder + KNOCK_NAME;
    if (::mkfifo(knockPath.c_str(), 0600) != 0 && errno != EEXIST) return;
    // Opened for reading and writing, so the pipe never reads as closed between knocks.
    knockFd = openKnock(knockPath, O_RDWR);
    if (knockFd < 0) return;
    if (::pipe2(stopPipe, O_CLOEXEC) != 0) {
        ::close(knockFd);
        knockFd = -1;
        return;
    }
    listener = new std::thread(listen);
}

void stopListening() {
    if (listener) {
        char b = 's';
        while (::write(stopPipe[1], &b, 1) < 0 && errno == EINTR) {
        }
        listener->join();
        delete listener;
        listener = nullptr;
    }
    for (int* fd : {&knockFd, &stopPipe[0], &stopPipe[1]}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
    if (!knockPath.empty()) ::unlink(knockPath.c_str());
    knockPath.clear();
}

}  // namespace

bool knockOnRunningCopy() {
    std::string folder = instanceGuardFolder();
    if (folder.empty()) return false;
    // With nobody reading, opening for writing fails at once: a stale pipe knocks on nothing.
    int fd = openKnock(folder + KNOCK_NAME, O_WRONLY);
    if (fd < 0) return false;
    char b = 'k';
    const bool sent = ::write(fd, &b, 1) == 1;
    ::close(fd);
    return sent;
}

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
        if (heldElsewhere) knockOnRunningCopy();
        return !heldElsewhere;
    }
    guardFd = fd;
    startListening(folder);
    return true;
}

void releaseInstanceGuard() {
    if (guardFd < 0) return;
    stopListening();
    ::flock(guardFd, LOCK_UN);
    ::close(guardFd);
    guardFd = -1;
}
