// SPDX-License-Identifier: GPL-3.0-or-later
// One open of a file through the operating system's own calls, POSIX or Windows, closed when it
// goes out of scope. The settings file and the help-file reader build on it; no other code calls
// the system's file functions.
//
// Names are relative to the current directory, in UTF-8. Opening never waits: a named pipe fails
// at once instead of blocking. Every failure throws IoError, whose text is the file's name and the
// system's reason ("USAN.dat: Permission denied").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vemo {

class NativeFile {
public:
    enum class Access {
        // An existing file, for reading only; a directory or a named pipe fails.
        Read,
        // An existing file, for reading and writing; a read-only file fails, even for root.
        ReadWrite,
        // The file created, or truncated when it exists, for writing; a read-only one fails.
        Create,
    };

    NativeFile(std::string name, Access access);
    NativeFile(NativeFile &&other) noexcept;
    NativeFile(const NativeFile &) = delete;
    NativeFile &operator=(const NativeFile &) = delete;
    NativeFile &operator=(NativeFile &&) = delete;
    ~NativeFile();

    // Reads up to `size` bytes at `offset`; fewer, or none, where the file ends before.
    std::size_t ReadAt(std::uint64_t offset, void *data, std::size_t size) const;
    // Writes up to `size` bytes at `offset` and returns how many went; a file that ends before
    // `offset` grows, and the bytes in between read back as zero.
    std::size_t WriteAt(std::uint64_t offset, const void *data, std::size_t size) const;
    // Reads up to `size` bytes from the current position onward; 0 at the end.
    std::size_t Read(void *data, std::size_t size);
    // Closes the file now, reporting a failure (the destructor closes silently).
    void Close();

    // Throws IoError naming the file and the reason.
    [[noreturn]] void Fail(const std::string &reason) const;

private:
    std::string name_;
    // The file descriptor, or the Windows handle; -1 when closed.
    std::intptr_t handle_ = -1;
};

}  // namespace vemo
