// SPDX-License-Identifier: GPL-3.0-or-later
// NativeFile through Windows' own calls. Files are opened in binary, with other programs free to
// read, write or delete them meanwhile, as the POSIX version allows.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "core/NativeFile.h"

namespace vemo {
namespace {

HANDLE Handle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

std::wstring Wide(const std::string &utf8) {
    const int size = static_cast<int>(utf8.size());
    std::wstring wide(
        static_cast<std::size_t>(::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)),
        L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(),
                          static_cast<int>(wide.size()));
    return wide;
}

// The system's own text for an error code, in the user's language, as UTF-8.
std::string SystemMessage(DWORD error) {
    wchar_t *text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    std::wstring wide = length ? std::wstring(text, length) : std::wstring();
    ::LocalFree(text);
    while (!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n' || wide.back() == L' ' ||
                             wide.back() == L'.')) {
        wide.pop_back();
    }
    if (wide.empty()) {
        return "error " + std::to_string(error);
    }
    const int size = static_cast<int>(wide.size());
    std::string utf8(static_cast<std::size_t>(::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size,
                                                                    nullptr, 0, nullptr, nullptr)),
                     '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), static_cast<int>(utf8.size()),
                          nullptr, nullptr);
    return utf8;
}

// Reads and writes move at most this much per call, within a DWORD.
DWORD Chunk(std::size_t size) {
    return static_cast<DWORD>(std::min<std::size_t>(size, std::numeric_limits<DWORD>::max()));
}

OVERLAPPED At(std::uint64_t offset) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return at;
}

}  // namespace

NativeFile::NativeFile(std::string name, Access access) : name_(std::move(name)) {
    const DWORD rights = access == Access::Read        ? GENERIC_READ
                         : access == Access::ReadWrite ? GENERIC_READ | GENERIC_WRITE
                                                       : GENERIC_WRITE;
    // A new file is created; an existing one is opened and then cut to nothing, which, unlike
    // CREATE_ALWAYS, also works on a hidden file. A read-only file refuses write access.
    const DWORD disposition = access == Access::Create ? OPEN_ALWAYS : OPEN_EXISTING;
    const std::wstring path = Wide(name_);
    // Windows refuses write access to a read-only file, administrators included; said here as
    // well, so that it holds where the file system does not (wine run as root).
    if (access != Access::Read) {
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
            !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            Fail(SystemMessage(ERROR_ACCESS_DENIED));
        }
    }
    const HANDLE handle =
        ::CreateFileW(path.c_str(), rights, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        Fail(SystemMessage(::GetLastError()));
    }
    // A device or a pipe under a file's name is turned away, never waited on.
    std::string reason;
    if (::GetFileType(handle) != FILE_TYPE_DISK) {
        reason = "not a file";
    } else if (access == Access::Create && !::SetEndOfFile(handle)) {
        reason = SystemMessage(::GetLastError());
    }
    if (!reason.empty()) {
        ::CloseHandle(handle);
        Fail(reason);
    }
    handle_ = reinterpret_cast<std::intptr_t>(handle);
}

NativeFile::~NativeFile() {
    if (handle_ != -1) {
        ::CloseHandle(Handle(handle_));
    }
}

std::size_t NativeFile::ReadAt(std::uint64_t offset, void *data, std::size_t size) const {
    OVERLAPPED at = At(offset);
    DWORD got = 0;
    if (!::ReadFile(Handle(handle_), data, Chunk(size), &got, &at)) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_HANDLE_EOF) {
            return 0;
        }
        Fail(SystemMessage(error));
    }
    return got;
}

std::size_t NativeFile::WriteAt(std::uint64_t offset, const void *data, std::size_t size) const {
    OVERLAPPED at = At(offset);
    DWORD put = 0;
    if (!::WriteFile(Handle(handle_), data, Chunk(size), &put, &at)) {
        Fail(SystemMessage(::GetLastError()));
    }
    return put;
}

std::size_t NativeFile::Read(void *data, std::size_t size) {
    DWORD got = 0;
    if (!::ReadFile(Handle(handle_), data, Chunk(size), &got, nullptr)) {
        Fail(SystemMessage(::GetLastError()));
    }
    return got;
}

void NativeFile::Close() {
    if (!::CloseHandle(Handle(std::exchange(handle_, -1)))) {
        Fail(SystemMessage(::GetLastError()));
    }
}

}  // namespace vemo
