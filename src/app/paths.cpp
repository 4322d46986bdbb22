#include "app/paths.h"

#include <climits>
#include <cstdlib>
#include <strings.h>
#include <unistd.h>

std::string iniPathFor(const std::string& exePath) {
    size_t slash = exePath.find_last_of('/');
    size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = exePath.find_last_of('.');
    // A leading dot names a hidden file rather than starting an extension.
    if (dot == std::string::npos || dot <= nameStart) return exePath + ".ini";
    return exePath.substr(0, dot) + ".ini";
}

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return "./";
    return path.substr(0, slash + 1);
}

std::string executablePath(const char* argv0) {
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) return std::string(buf, static_cast<size_t>(n));
    if (argv0) {
        char* real = ::realpath(argv0, nullptr);
        if (real) {
            std::string s = real;
            std::free(real);
            return s;
        }
        return argv0;
    }
    return "quorvan";
}

bool wantsNoSplash(const std::string& commandLine) {
    return strcasecmp(commandLine.c_str(), "/NOSPLASH") == 0 ||
           strcasecmp(commandLine.c_str(), "--nosplash") == 0;
}
