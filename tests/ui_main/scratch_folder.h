#pragma once
// Folders and environment a test makes for itself and puts back: an empty folder of its
// own under the system's temporary folder, and environment variables set for a while.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

// An empty folder named for this process and `name` (whatever a test left there is gone).
inline std::filesystem::path freshFolder(const std::string& prefix, const std::string& name) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A fresh folder for the life of the object, open to every user (a test may drop to
// another one), removed with everything in it at the end.
struct ScratchFolder {
    std::filesystem::path root;
    ScratchFolder(const std::string& prefix, const std::string& name) : root(freshFolder(prefix, name)) {
        ::chmod(root.c_str(), 0755);
    }
    ~ScratchFolder() {
        // Read-only folders made by a test are opened again so that they can go.
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
             it != std::filesystem::recursive_directory_iterator(); ++it)
            if (it->is_directory(ec)) ::chmod(it->path().c_str(), 0755);
        std::filesystem::remove_all(root, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::filesystem::path operator/(const char* p) const { return root / p; }
};

// Sets an environment variable for the life of the object (nullopt: unset), then puts the
// old value back.
struct EnvSetting {
    std::string name;
    std::optional<std::string> old;
    EnvSetting(const char* n, const std::optional<std::string>& value) : name(n) {
        if (const char* v = std::getenv(n)) old = v;
        if (value) ::setenv(n, value->c_str(), 1);
        else ::unsetenv(n);
    }
    ~EnvSetting() {
        if (old) ::setenv(name.c_str(), old->c_str(), 1);
        else ::unsetenv(name.c_str());
    }
    EnvSetting(const EnvSetting&) = delete;
    EnvSetting& operator=(const EnvSetting&) = delete;
};
