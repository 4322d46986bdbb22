/*
 * Loads a file in one go into a FileBuffer and can write it back in place. A load first empties
 * the buffer and sets `loaded` and `writable` only once every requested byte has arrived, so a
 * failed load can't be written back. Advisory flock locks, dropped when the descriptor is closed,
 * keep cooperating readers and writers apart.
 */
#include "support/filebuffer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "support/messages.h"

FileBuffer::FileBuffer(const std::string& loadPath) {
    loadFile(*this, loadPath, 0, WHOLE_FILE);
}

void freeFileBuffer(FileBuffer& buffer) {
    // Swapping with an empty vector gives up the storage, whereas clear() would keep the capacity.
    std::vector<uint8_t>().swap(buffer.bytes);
    buffer.size = 0;
    buffer.loaded = 0;
}

int loadFile(FileBuffer& buffer, const std::string& path, int writable, uint32_t count) {
    freeFileBuffer(buffer);
    buffer.path = path;
    buffer.writable = 0;

    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0) ::close(fd);
        showNumberedMessageWith(1, MB_ICONERROR, {path});
        return 0;
    }
    // Readers share; a writer elsewhere waits (the "deny writers" of the original open).
    flock(fd, LOCK_SH);
    uint64_t want = count == WHOLE_FILE ? static_cast<uint64_t>(st.st_size) : count;
    // Keeps the length within the 32-bit `size` field and below the WHOLE_FILE marker.
    if (want > 0xFFFFFFF0u) {
        ::close(fd);
        showNumberedMessageWith(3, MB_ICONERROR, {static_cast<long>(want)});
        return 0;
    }
    try {
        buffer.bytes.resize(want);
    } catch (const std::bad_alloc&) {
        ::close(fd);
        showNumberedMessageWith(3, MB_ICONERROR, {static_cast<long>(want)});
        return 0;
    }
    uint64_t got = 0;
    // read may deliver less than asked, so it is repeated from where it stopped; an interrupted
    // call is retried, while end of file or an error ends the loop.
    while (got < want) {
        ssize_t n = ::read(fd, buffer.bytes.data() + got, want - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<uint64_t>(n);
    }
    ::close(fd);
    // A prefix longer than the file fails too: asking for 100 bytes of an 80-byte file empties the
    // buffer and shows message 4.
    if (got < want) {
        freeFileBuffer(buffer);
        showNumberedMessageWith(4, MB_ICONERROR,
                                {static_cast<long>(want), path, static_cast<long>(got)});
        return 0;
    }
    buffer.size = static_cast<uint32_t>(want);
    buffer.loaded = 1;
    buffer.writable = writable;
    return 1;
}

int writeBack(FileBuffer& buffer) {
    if (!buffer.writable) return 0;
    int fd = ::open(buffer.path.c_str(), O_WRONLY | O_CLOEXEC);
    // LOCK_NB makes this fail at once with message 28 instead of stalling the game while another
    // process holds the file.
    if (fd < 0 || flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (fd >= 0) ::close(fd);
        showNumberedMessageWith(28, MB_ICONERROR, {buffer.path});
        return 0;
    }
    struct stat st {};
    fstat(fd, &st);
    uint64_t length = static_cast<uint64_t>(st.st_size);
    // The file may have changed length since it was read: write what the buffer holds,
    // never past it.
    uint64_t want = length < buffer.size ? length : buffer.size;
    uint64_t done = 0;
    while (done < want) {
        ssize_t n = ::pwrite(fd, buffer.bytes.data() + done, want - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<uint64_t>(n);
    }
    bool synced = done == want && fsync(fd) == 0;
    ::close(fd);
    // Success needs the file covered to its present end. With 100 bytes buffered and a file of
    // 120, the first 100 are written, yet message 29 appears and 0 is returned.
    if (done < length || !synced) {
        showNumberedMessageWith(29, MB_ICONERROR,
                                {static_cast<long>(length), buffer.path, static_cast<long>(done)});
        return 0;
    }
    return 1;
}

int fileExists(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    struct stat st {};
    // Directories and devices count as missing, matching what loadFile accepts.
    bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular ? 1 : 0;
}
