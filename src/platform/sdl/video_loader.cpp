// The video module loader of platform/sdl/video_loader.h.
// Implements: the module's path from /proc/self/exe (never from the environment or the
// command line), one dlopen with its symbols kept to itself, the entry's version and table
// size checked, one line on stderr saying why there is no video.
// Leaves out: unloading (the module stays for the life of the program once loaded).
#include "platform/sdl/video_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace plat::codec {
namespace {

std::string overrideFolder;
bool tried = false;
const QvVideoModule* loaded = nullptr;

std::string executableFolder() {
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    const std::string exe(buf, size_t(n));
    const size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

bool exists(const std::string& path) { return ::access(path.c_str(), R_OK) == 0; }

// The module's table, or null with `why` saying what went wrong.
const QvVideoModule* load(std::string& why) {
    std::string path;
    if (!overrideFolder.empty()) {
        path = videoModuleBeside(overrideFolder);
    } else {
        const std::string folder = executableFolder();
        if (folder.empty()) {
            why = "the game's own folder is not known";
            return nullptr;
        }
        path = videoModuleBeside(folder);
        if (!exists(path)) path = videoModuleInstalled(folder);
    }
    if (!exists(path)) {
        why = "no " + path;
        return nullptr;
    }
    // A path with a slash: dlopen takes it as it is and searches nothing.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* err = ::dlerror();
        why = err ? err : ("cannot load " + path);
        return nullptr;
    }
    auto entry = reinterpret_cast<QvVideoModuleEntry>(::dlsym(handle, VIDEO_MODULE_ENTRY));
    const QvVideoModule* table = entry ? entry() : nullptr;
    if (!table) {
        why = path + " has no " VIDEO_MODULE_ENTRY;
    } else if (table->version != VIDEO_MODULE_VERSION || table->tableSize != sizeof(QvVideoModule)) {
        why = path + " is version " + std::to_string(table->version) + ", the game needs " +
              std::to_string(VIDEO_MODULE_VERSION);
    } else if (!table->open || !table->close || !table->format || !table->nextFrame) {
        why = path + " lacks a call";
    } else {
        return table;
    }
    ::dlclose(handle);
    return nullptr;
}

}  // namespace

std::string videoModuleBeside(const std::string& exeFolder) { return exeFolder + "/" VIDEO_MODULE_FILE; }

std::string videoModuleInstalled(const std::string& exeFolder) {
    return exeFolder + "/../lib/quorvan/" VIDEO_MODULE_FILE;
}

const QvVideoModule* videoModule() {
    if (!tried) {
        tried = true;
        std::string why;
        loaded = load(why);
        if (!loaded) std::fprintf(stderr, "quorvan: videos cannot be played: %s\n", why.c_str());
    }
    return loaded;
}

void lookForVideoModuleIn(const std::string& folder) {
    overrideFolder = folder;
    tried = false;
    loaded = nullptr;
}

}  // namespace plat::codec
