// SPDX-License-Identifier: GPL-3.0-or-later
// Text files through NativeFile, read in large blocks and decoded from Windows-1251 line by line.
#include "core/TextFile.h"

#include <vector>

#include "core/NativeFile.h"
#include "core/Windows1251.h"

namespace vemo {
namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
constexpr char kEndOfText = 26;  // Ctrl-Z
constexpr std::size_t kBlockSize = 1 << 18;

}  // namespace

void ReadTextLines(const std::string &fileName, const LineSink &onLine) {
    NativeFile file(fileName, NativeFile::Access::Read);

    std::vector<char> block(kBlockSize);
    std::string pending;  // the start of a line that began in an earlier block
    bool skipLineFeed = false;
    // Hands over the line whose last bytes are [begin, end).
    auto deliver = [&](const char *begin, const char *end) {
        if (pending.empty()) {
            onLine(FromWindows1251(QByteArrayView(begin, end)));
        } else {
            pending.append(begin, end);
            onLine(FromWindows1251(QByteArrayView(pending)));
            pending.clear();
        }
    };

    while (const std::size_t size = file.Read(block.data(), block.size())) {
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
        onLine(FromWindows1251(QByteArrayView(pending)));
    }
}

}  // namespace vemo
