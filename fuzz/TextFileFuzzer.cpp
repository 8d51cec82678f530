// SPDX-License-Identifier: GPL-3.0-or-later
// The help-file reader on arbitrary bytes, in memory, through the entry that the program's own
// file reading goes through: never crashes, and hands over exactly the lines that the bytes hold:
// text up to the first Ctrl-Z, split at carriage returns, a line feed right after a carriage
// return dropped, a last line without a line end kept, each decoded from Windows-1251. The bytes
// go in whole, and again in pieces of a size that the last byte chooses, so that line ends fall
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

std::vector<QString> ExpectedLines(const std::uint8_t *data, std::size_t size) {
    // Where each line's bytes begin and end.
    std::vector<std::pair<std::size_t, std::size_t>> spans;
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
    std::vector<QString> lines;
    lines.reserve(spans.size());
    for (const auto &[from, to] : spans) {
        QString line(static_cast<qsizetype>(to - from), Qt::Uninitialized);
        for (std::size_t k = from; k < to; ++k) {
            line[static_cast<qsizetype>(k - from)] = Characters()[data[k]];
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// A sink that holds each line against the expected one as it comes.
class Expect {
public:
    explicit Expect(const std::vector<QString> &lines) : lines_(lines) {}
    vemo::LineSink Sink() {
        return [this](const QString &line) {
            if (next_ == lines_.size() || line != lines_[next_]) {
                std::abort();
            }
            ++next_;
        };
    }
    void AllSeen() const {
        if (next_ != lines_.size()) {
            std::abort();
        }
    }

private:
    const std::vector<QString> &lines_;
    std::size_t next_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const char *const bytes = reinterpret_cast<const char *>(data);
    const std::vector<QString> expected = ExpectedLines(data, size);

    Expect whole(expected);
    vemo::SplitTextLines(QByteArrayView(bytes, static_cast<qsizetype>(size)), whole.Sink());
    whole.AllSeen();

    Expect pieces(expected);
    vemo::TextLineReader reader(pieces.Sink());
    const std::size_t piece = size == 0 ? 1 : 1 + data[size - 1] % 16;
    bool more = true;
    for (std::size_t at = 0; at < size && more; at += piece) {
        const std::size_t length = std::min(piece, size - at);
        more = reader.Add(QByteArrayView(bytes + at, static_cast<qsizetype>(length)));
    }
    if (more) {
        reader.Finish();
    }
    pieces.AllSeen();
    return 0;
}
