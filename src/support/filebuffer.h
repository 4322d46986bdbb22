#pragma once
// Whole-file buffers: every data file of the game is read whole (or as a fixed prefix)
// into memory, and a few are written back over themselves.
#include <cstdint>
#include <string>
#include <vector>

// Count argument of loadFile that means "the whole file".
constexpr uint32_t WHOLE_FILE = 0xFFFFFFFFu;

class FileBuffer {
public:
    FileBuffer() = default;
    // Loads the whole file at once when a path is given (not writable).
    explicit FileBuffer(const std::string& loadPath);
    FileBuffer(const FileBuffer&) = delete;
    FileBuffer& operator=(const FileBuffer&) = delete;
    FileBuffer(FileBuffer&&) = default;
    FileBuffer& operator=(FileBuffer&&) = default;

    uint8_t* data() { return loaded ? bytes.data() : nullptr; }
    const uint8_t* data() const { return loaded ? bytes.data() : nullptr; }

    std::vector<uint8_t> bytes;  // the file's bytes while loaded
    uint32_t size = 0;           // bytes in `bytes`
    std::string path;            // where it was loaded from; the write-back target
    int loaded = 0;              // 1 while `bytes` holds a successfully read file
    int writable = 0;            // 1 if writeBack is allowed
};

// Reads `count` bytes from the start of `path` (WHOLE_FILE: all of it) into the buffer,
// freeing what it held. Shows message 1, 3 or 4 and returns 0 on failure, leaving it empty.
int loadFile(FileBuffer& buffer, const std::string& path, int writable, uint32_t count);

// Writes the buffer over its own file (never created, never truncated, never read past
// the buffer). Returns 0 without a word when not writable; messages 28 and 29 on failure.
int writeBack(FileBuffer& buffer);

// Frees the buffer's bytes and marks it empty.
void freeFileBuffer(FileBuffer& buffer);

// 1 if the file can be opened for reading.
int fileExists(const std::string& path);
