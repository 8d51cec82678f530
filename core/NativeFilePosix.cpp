// SPDX-License-Identifier: GPL-3.0-or-later
// NativeFile through POSIX calls.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "core/NativeFile.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace vemo {
namespace {

int Descriptor(std::intptr_t handle) {
    return static_cast<int>(handle);
}

// In the browser the program's folder is held in the page's memory: the page copies every write out
// to the browser's storage at once, before the write returns (Module.persistFiles), so that a
// reload finds it. Returns false when the browser refused it. Elsewhere the system has written it
// already.
bool Persist() {
#ifdef __EMSCRIPTEN__
    return EM_ASM_INT({ return Module.persistFiles ? Module.persistFiles() : 1; }) != 0;
#else
    return true;
#endif
}

// A write the browser's storage refused fails as one to a full disk.
const char *NotStored() {
    return std::strerror(ENOSPC);
}

}  // namespace

NativeFile::NativeFile(std::string name, Access access) : name_(std::move(name)) {
    const char *path = name_.c_str();
    if (access != Access::Read) {
        // A file without any write permission is read-only for everyone, the superuser included.
        struct stat status {};
        if (::stat(path, &status) == 0 && S_ISREG(status.st_mode) &&
            (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
            Fail(std::strerror(EACCES));
        }
    }
    const int flags = access == Access::Read        ? O_RDONLY
                      : access == Access::ReadWrite ? O_RDWR
                                                    : O_WRONLY | O_CREAT | O_TRUNC;
    // Never waits: a named pipe without a reader or writer fails or is turned away at once.
    const int fd = ::open(path, flags | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) {
        Fail(std::strerror(errno));
    }
    if (access == Access::Read) {
        // A directory or a named pipe opens for reading, but is no text to read.
        struct stat status {};
        const char *refusal = nullptr;
        int error = 0;
        if (::fstat(fd, &status) != 0) {
            error = errno;
        } else if (S_ISDIR(status.st_mode)) {
            error = EISDIR;
        } else if (S_ISFIFO(status.st_mode)) {
            refusal = "a named pipe, not a file";
        }
        if (error || refusal) {
            ::close(fd);
            Fail(refusal ? refusal : std::strerror(error));
        }
    }
    if (access == Access::Create && !Persist()) {  // a new or emptied file, even before a write
        ::close(fd);
        Fail(NotStored());
    }
    handle_ = fd;
}

NativeFile::~NativeFile() {
    if (handle_ >= 0) {
        ::close(Descriptor(handle_));
    }
}

std::size_t NativeFile::ReadAt(std::uint64_t offset, void *data, std::size_t size) const {
    const ssize_t got = ::pread(Descriptor(handle_), data, size, static_cast<off_t>(offset));
    if (got < 0) {
        Fail(std::strerror(errno));
    }
    return static_cast<std::size_t>(got);
}

std::size_t NativeFile::WriteAt(std::uint64_t offset, const void *data, std::size_t size) const {
    const ssize_t put = ::pwrite(Descriptor(handle_), data, size, static_cast<off_t>(offset));
    if (put < 0) {
        Fail(std::strerror(errno));
    }
    if (!Persist()) {
        Fail(NotStored());
    }
    return static_cast<std::size_t>(put);
}

std::size_t NativeFile::Read(void *data, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(Descriptor(handle_), data, size);
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            Fail(std::strerror(errno));
        }
    }
}

void NativeFile::Close() {
    if (::close(Descriptor(std::exchange(handle_, -1))) != 0) {
        Fail(std::strerror(errno));
    }
}

}  // namespace vemo
