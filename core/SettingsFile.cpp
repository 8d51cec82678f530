// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file through POSIX calls, each failure turned into an IoError with its reason.
#include "core/SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "core/IoError.h"

namespace vemo {
namespace {

constexpr double kDefaultRate = 30.0;
constexpr std::uint8_t kDefaultColour = 1;
constexpr std::uint8_t kDefaultLanguage = 1;
constexpr off_t kRateOffset = 0;
constexpr std::size_t kRateSize = 8;

[[noreturn]] void Fail(const char *reason) {
    throw IoError(std::string(kSettingsFileName) + ": " + reason);
}
[[noreturn]] void FailWithErrno() {
    Fail(std::strerror(errno));
}

// One open of the file; closed when it goes out of scope (a failing close is reported by Close).
class File {
public:
    // The existing file, for reading and writing.
    static File OpenExisting() { return File(O_RDWR); }
    // The file created anew or truncated, for writing.
    static File Create() { return File(O_WRONLY | O_CREAT | O_TRUNC); }

    File(File &&other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    File(const File &) = delete;
    File &operator=(const File &) = delete;
    ~File() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

    void Read(off_t offset, void *data, std::size_t size) const {
        const ssize_t got = ::pread(fd_, data, size, offset);
        if (got < 0) {
            FailWithErrno();
        }
        if (static_cast<std::size_t>(got) != size) {
            Fail("read beyond end of file");
        }
    }
    void Write(off_t offset, const void *data, std::size_t size) const {
        const ssize_t put = ::pwrite(fd_, data, size, offset);
        if (put < 0) {
            FailWithErrno();
        }
        if (static_cast<std::size_t>(put) != size) {
            Fail("disk full");
        }
    }
    void Close() {
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0) {
            FailWithErrno();
        }
    }

private:
    explicit File(int flags) {
        // A file without any write permission is read-only for everyone, the superuser included.
        struct stat status {};
        if (::stat(kSettingsFileName, &status) == 0 && S_ISREG(status.st_mode) &&
            (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
            errno = EACCES;
            FailWithErrno();
        }
        // Never waits: a named pipe without a reader fails at once instead of blocking the open.
        fd_ = ::open(kSettingsFileName, flags | O_CLOEXEC | O_NONBLOCK, 0666);
        if (fd_ < 0) {
            FailWithErrno();
        }
    }

    int fd_ = -1;
};

std::uint8_t ReadByte(const File &file, SettingOffset offset) {
    std::uint8_t value = 0;
    file.Read(offset, &value, 1);
    return value;
}

void WriteByte(const File &file, SettingOffset offset, std::uint8_t value) {
    file.Write(offset, &value, 1);
}

void WriteRateTo(const File &file, double rate) {
    const auto bits = std::bit_cast<std::uint64_t>(rate);
    unsigned char bytes[kRateSize];
    for (std::size_t i = 0; i < kRateSize; ++i) {
        bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
    }
    file.Write(kRateOffset, bytes, kRateSize);
}

}  // namespace

void LoadSettings(SettingBytes into) {
    File first = File::OpenExisting();
    into.colour = ReadByte(first, kColourOffset);
    first.Close();
    File second = File::OpenExisting();
    into.language = ReadByte(second, kLanguageOffset);
    into.nookr = ReadByte(second, kNookrOffset);
    into.yesokr = ReadByte(second, kYesokrOffset);
    second.Close();
}

void CreateDefaults() {
    File created = File::Create();
    WriteRateTo(created, kDefaultRate);
    created.Close();
    File colour = File::OpenExisting();
    WriteByte(colour, kColourOffset, kDefaultColour);
    colour.Close();
    File rest = File::OpenExisting();
    WriteByte(rest, kLanguageOffset, kDefaultLanguage);
    WriteByte(rest, kNookrOffset, 0);
    WriteByte(rest, kYesokrOffset, 0);
    rest.Close();
}

void WriteSettingByte(SettingOffset offset, std::uint8_t value) {
    File file = File::OpenExisting();
    WriteByte(file, offset, value);
    file.Close();
}

double ReadRate() {
    File file = File::OpenExisting();
    unsigned char bytes[kRateSize];
    file.Read(kRateOffset, bytes, kRateSize);
    file.Close();
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < kRateSize; ++i) {
        bits |= std::uint64_t{bytes[i]} << (8 * i);
    }
    return std::bit_cast<double>(bits);
}

void WriteRate(double rate) {
    File file = File::OpenExisting();
    WriteRateTo(file, rate);
    file.Close();
}

}  // namespace vemo
