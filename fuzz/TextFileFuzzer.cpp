// SPDX-License-Identifier: GPL-3.0-or-later
// The help-file reader on arbitrary bytes, in memory, through the entry that the program's own
// file reading goes through: never crashes, and hands over exactly the lines that the bytes hold:
// text up to the first Ctrl-Z, split at carriage returns, a line feed right after a carriage
// return dropped, a last line without a line end kept, each decoded from Windows-1251. The last
// byte chooses how the bytes go in: whole, or in pieces of 1 to 16 bytes, so that line ends fall
// across the pieces as they fall across the blocks of a large file.
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "core/TextFile.h"

namespace {

// Each byte's character, as the platform's decoder gives it for the byte alone.
const std::array<QChar, 256> &Characters() {
    static const std::array<QChar, 256> characters = [] {
        std::array<QChar, 256> table;
        QStringDecoder decoder("windows-1251");
        for (int byte = 0; byte < 256; ++byte) {
            const char c = static_cast<char>(byte);
            const QString text = decoder.decode(QByteArrayView(&c, 1));
            if (text.size() != 1) {
                std::abort();
            }
            table[static_cast<std::size_t>(byte)] = text[0];
        }
        return table;
    }();
    return characters;
}

// Where each line's bytes begin and end.
using Spans = std::vector<std::pair<std::size_t, std::size_t>>;

Spans ExpectedLines(const std::uint8_t *data, std::size_t size) {
    Spans spans;
    std::size_t begin = 0;
    std::size_t i = 0;
    for (; i < size && data[i] != 26; ++i) {
        if (data[i] == '\r') {
            spans.emplace_back(begin, i);
            begin = i + 1 < size && data[i + 1] == '\n' ? i + 2 : i + 1;
        }
    }
    if (i > begin) {
        spans.emplace_back(begin, i);  // a last line without a line end
    }
    return spans;
}

// A sink that holds each line, as it comes, against the characters of the expected bytes.
class Expect {
public:
    Expect(const std::uint8_t *data, const Spans &lines) : data_(data), lines_(lines) {}
    vemo::LineSink Sink() {
        return [this](const QString &line) {
            if (next_ == lines_.size()) {
                std::abort();
            }
            const auto [from, to] = lines_[next_++];
            if (static_cast<std::size_t>(line.size()) != to - from) {
                std::abort();
            }
            for (std::size_t k = from; k < to; ++k) {
                if (line[static_cast<qsizetype>(k - from)] != Characters()[data_[k]]) {
                    std::abort();
                }
            }
        };
    }
    void AllSeen() const {
        if (next_ != lines_.size()) {
            std::abort();
        }
    }

private:
    const std::uint8_t *data_;
    const Spans &lines_;
    std::size_t next_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const char *const bytes = reinterpret_cast<const char *>(data);
    const Spans expected = ExpectedLines(data, size);

    Expect lines(data, expected);
    const std::size_t piece = size == 0 ? 0 : data[size - 1] % 17;
    if (piece == 0) {
        vemo::SplitTextLines(QByteArrayView(bytes, static_cast<qsizetype>(size)), lines.Sink());
    } else {
        vemo::TextLineReader reader(lines.Sink());
        bool more = true;
        for (std::size_t at = 0; at < size && more; at += piece) {
            const std::size_t length = std::min(piece, size - at);
            more = reader.Add(QByteArrayView(bytes + at, static_cast<qsizetype>(length)));
        }
        if (more) {
            reader.Finish();
        }
    }
    lines.AllSeen();
    return 0;
}
