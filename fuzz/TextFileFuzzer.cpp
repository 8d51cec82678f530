// SPDX-License-Identifier: GPL-3.0-or-later
// The help-file reader on arbitrary bytes, in memory, through the entry that the program's own
// file reading goes through: never crashes, and hands over exactly the lines that the bytes hold:
// text up to the first Ctrl-Z, split at carriage returns, a line feed right after a carriage
// return dropped, a last line without a line end kept, each decoded from Windows-1251. The bytes
// go in whole, and again in pieces of a size that the last byte chooses, so that line ends fall
// across the pieces as they fall across the blocks of a large file.
#include <QStringDecoder>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/TextFile.h"

namespace {

std::vector<QString> ExpectedLines(const std::uint8_t *data, std::size_t size) {
    std::vector<std::string> raw(1);
    bool afterCarriageReturn = false;
    for (std::size_t i = 0; i < size && data[i] != 26; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\r') {
            raw.emplace_back();
            afterCarriageReturn = true;
            continue;
        }
        if (!(c == '\n' && afterCarriageReturn)) {
            raw.back().push_back(c);
        }
        afterCarriageReturn = false;
    }
    if (raw.back().empty()) {
        raw.pop_back();  // the text ended with a line end, or held nothing
    }
    static QStringDecoder decoder("windows-1251");
    std::vector<QString> lines;
    for (const std::string &line : raw) {
        lines.push_back(decoder.decode(QByteArrayView(line.data(), line.size())));
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const char *const bytes = reinterpret_cast<const char *>(data);
    const std::vector<QString> expected = ExpectedLines(data, size);

    std::vector<QString> whole;
    vemo::SplitTextLines(QByteArrayView(bytes, static_cast<qsizetype>(size)),
                         [&whole](const QString &line) { whole.push_back(line); });
    if (whole != expected) {
        std::abort();
    }

    std::vector<QString> pieces;
    vemo::TextLineReader reader([&pieces](const QString &line) { pieces.push_back(line); });
    const std::size_t piece = size == 0 ? 1 : 1 + data[size - 1] % 16;
    bool more = true;
    for (std::size_t at = 0; at < size && more; at += piece) {
        const std::size_t length = std::min(piece, size - at);
        more = reader.Add(QByteArrayView(bytes + at, static_cast<qsizetype>(length)));
    }
    if (more) {
        reader.Finish();
    }
    if (pieces != expected) {
        std::abort();
    }
    return 0;
}
