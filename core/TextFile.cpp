// SPDX-License-Identifier: GPL-3.0-or-later
// Text files through NativeFile, read in large blocks and decoded from Windows-1251 line by line.
#include "core/TextFile.h"

#include <utility>
#include <vector>

#include "core/NativeFile.h"

namespace vemo {
namespace {

// Cuts a byte stream into lines and passes each, decoded, to a sink. Add scans one piece at a time
// and keeps an unfinished line in pending_ for the next; Finish must follow the last piece, or a
// line without an end is lost. Both entry points at the bottom drive the same reader.
constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
constexpr char kEndOfText = 26;  // Ctrl-Z
constexpr std::size_t kBlockSize = 1 << 18;

}  // namespace

TextLineReader::TextLineReader(LineSink onLine) : onLine_(std::move(onLine)) {}

// Hands over the line whose last bytes are [begin, end).
void TextLineReader::Deliver(const char *begin, const char *end) {
    // A line lying wholly in the current piece is decoded in place, without a copy.
    if (pending_.empty()) {
        onLine_(decoder_.Decode(QByteArrayView(begin, end)));
    } else {
        pending_.append(begin, end);
        onLine_(decoder_.Decode(QByteArrayView(pending_)));
        pending_.clear();
    }
}

bool TextLineReader::Add(QByteArrayView bytes) {
    if (ended_) {
        return false;
    }
    const char *at = bytes.data();
    const char *const end = at + bytes.size();
    // Returning before skipLineFeed_ is cleared lets an empty piece come between a carriage return
    // and its line feed.
    if (at == end) {
        return true;
    }
    if (skipLineFeed_ && *at == kLineFeed) {
        ++at;
    }
    skipLineFeed_ = false;
    const char *lineStart = at;
    for (; at != end; ++at) {
        if (*at == kEndOfText) {
            // Ctrl-Z right after a line end adds no empty line, while two carriage returns in a
            // row do.
            if (at != lineStart || !pending_.empty()) {
                Deliver(lineStart, at);
            }
            ended_ = true;
            return false;
        }
        if (*at == kCarriageReturn) {
            Deliver(lineStart, at);
            if (at + 1 == end) {
                // The next byte is not here yet, so the following piece decides.
                skipLineFeed_ = true;
            } else if (at[1] == kLineFeed) {
                ++at;
            }
            lineStart = at + 1;
        }
    }
    // Copied, because ReadTextLines reuses its block for the next read.
    pending_.append(lineStart, end);
    return true;
}

void TextLineReader::Finish() {
    if (!ended_ && !pending_.empty()) {
        onLine_(decoder_.Decode(QByteArrayView(pending_)));
        pending_.clear();
    }
    ended_ = true;
}

void SplitTextLines(QByteArrayView bytes, const LineSink &onLine) {
    TextLineReader lines(onLine);
    if (lines.Add(bytes)) {
        lines.Finish();
    }
}

void ReadTextLines(const std::string &fileName, const LineSink &onLine) {
    NativeFile file(fileName, NativeFile::Access::Read);
    TextLineReader lines(onLine);
    std::vector<char> block(kBlockSize);
    while (const std::size_t size = file.Read(block.data(), block.size())) {
        if (!lines.Add(QByteArrayView(block.data(), static_cast<qsizetype>(size)))) {
            return;
        }
    }
    lines.Finish();
}

}  // namespace vemo
