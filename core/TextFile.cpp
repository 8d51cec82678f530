// SPDX-License-Identifier: GPL-3.0-or-later
// Text files through POSIX calls, read in large blocks and decoded from Windows-1251 line by line.
#include "core/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "core/IoError.h"

namespace vemo {
namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
constexpr char kEndOfText = 26;  // Ctrl-Z
constexpr std::size_t kBlockSize = 1 << 18;

[[noreturn]] void Fail(const std::string &fileName, const char *reason) {
    throw IoError(fileName + ": " + reason);
}

// One read-only open of the file; closed when it goes out of scope.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::string &fileName) : fileName_(fileName) {
        // Never waits for a named pipe's writer; the pipe is turned away below.
        fd_ = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd_ < 0) {
            Fail(fileName_, std::strerror(errno));
        }
        struct stat status {};
        if (::fstat(fd_, &status) != 0) {
            const int error = errno;
            ::close(fd_);
            Fail(fileName_, std::strerror(error));
        }
        if (S_ISDIR(status.st_mode)) {
            ::close(fd_);
            Fail(fileName_, std::strerror(EISDIR));
        }
        if (S_ISFIFO(status.st_mode)) {
            ::close(fd_);
            Fail(fileName_, "a named pipe, not a file");
        }
    }
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;
    ~ReadOnlyFile() { ::close(fd_); }

    // Fills `block` from the current position; returns how many bytes came, 0 at the end.
    std::size_t Read(std::vector<char> &block) {
        for (;;) {
            const ssize_t got = ::read(fd_, block.data(), block.size());
            if (got >= 0) {
                return static_cast<std::size_t>(got);
            }
            if (errno != EINTR) {
                Fail(fileName_, std::strerror(errno));
            }
        }
    }

private:
    std::string fileName_;
    int fd_ = -1;
};

}  // namespace

void ReadTextLines(const std::string &fileName, const LineSink &onLine) {
    ReadOnlyFile file(fileName);
    QStringDecoder decoder("windows-1251");
    if (!decoder.isValid()) {
        throw std::runtime_error("Windows-1251 decoding is not available");
    }

    std::vector<char> block(kBlockSize);
    std::string pending;  // the start of a line that began in an earlier block
    bool skipLineFeed = false;
    // Hands over the line whose last bytes are [begin, end).
    auto deliver = [&](const char *begin, const char *end) {
        if (pending.empty()) {
            onLine(decoder.decode(QByteArrayView(begin, end)));
        } else {
            pending.append(begin, end);
            onLine(decoder.decode(QByteArrayView(pending)));
            pending.clear();
        }
    };

    while (const std::size_t size = file.Read(block)) {
        const char *at = block.data();
        const char *const end = at + size;
        if (skipLineFeed && *at == kLineFeed) {
            ++at;
        }
        skipLineFeed = false;
        const char *lineStart = at;
        for (; at != end; ++at) {
            if (*at == kEndOfText) {
                if (at != lineStart || !pending.empty()) {
                    deliver(lineStart, at);
                }
                return;
            }
            if (*at == kCarriageReturn) {
                deliver(lineStart, at);
                if (at + 1 == end) {
                    skipLineFeed = true;
                } else if (at[1] == kLineFeed) {
                    ++at;
                }
                lineStart = at + 1;
            }
        }
        pending.append(lineStart, end);
    }
    if (!pending.empty()) {
        onLine(decoder.decode(QByteArrayView(pending)));
    }
}

}  // namespace vemo
