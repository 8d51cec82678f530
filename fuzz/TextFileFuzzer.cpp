// SPDX-License-Identifier: GPL-3.0-or-later
// The help-file reader on arbitrary bytes: never crashes, and hands over exactly the lines that
// the bytes hold: text up to the first Ctrl-Z, split at carriage returns, a line feed right after
// a carriage return dropped, a last line without a line end kept, each decoded from Windows-1251.
#include <unistd.h>

#include <QStringDecoder>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/TextFile.h"

namespace {

struct Folder {
    Folder() {
        char pattern[] = "/tmp/vemo-fuzz-text-XXXXXX";
        if (!::mkdtemp(pattern) || ::chdir(pattern) != 0) {
            std::abort();
        }
    }
};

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
    std::vector<QString> lines;
    for (const std::string &line : raw) {
        QStringDecoder decoder("windows-1251");
        lines.push_back(decoder.decode(QByteArrayView(line.data(), line.size())));
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static Folder folder;
    std::FILE *file = std::fopen("ReadMe.vemo", "wb");
    if (!file) {
        std::abort();
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    std::vector<QString> lines;
    vemo::ReadTextLines("ReadMe.vemo", [&lines](const QString &line) { lines.push_back(line); });
    if (lines != ExpectedLines(data, size)) {
        std::abort();
    }
    return 0;
}
