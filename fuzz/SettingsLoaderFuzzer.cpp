// SPDX-License-Identifier: GPL-3.0-or-later
// The settings loader on arbitrary file contents and lengths: a file of 17 bytes or more loads
// the bytes at 10, 12, 14 and 16; a shorter one fails with an input/output error and nothing else.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/IoError.h"
#include "core/SettingsFile.h"

namespace {

// Works in a folder of its own, so the fuzzer never touches a real settings file.
struct Folder {
    Folder() {
        char pattern[] = "/tmp/vemo-fuzz-XXXXXX";
        if (!::mkdtemp(pattern) || ::chdir(pattern) != 0) {
            std::abort();
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static Folder folder;
    if (std::FILE *file = std::fopen(vemo::kSettingsFileName, "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    } else {
        std::abort();
    }
    std::uint8_t colour = 0, language = 0, nookr = 0, yesokr = 0;
    try {
        vemo::LoadSettings({colour, language, nookr, yesokr});
        if (size < 17 || colour != data[10] || language != data[12] || nookr != data[14] ||
            yesokr != data[16]) {
            std::abort();
        }
        const double rate = vemo::ReadRate();
        (void)rate;
    } catch (const vemo::IoError &) {
        if (size >= 17) {
            std::abort();
        }
    }
    return 0;
}
