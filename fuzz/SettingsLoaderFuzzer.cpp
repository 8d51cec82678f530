// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file's fields from arbitrary contents of any length, in memory, through the entry
// that the program's own file operations read them with: each byte field is there exactly when the
// contents reach its offset, and holds the byte found there; the rate is there from 8 bytes on and
// holds the first eight bytes, bit for bit, as a little-endian double.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>

#include "core/SettingsFile.h"

namespace {

static_assert(std::endian::native == std::endian::little, "the rate is compared in memory order");

void CheckByte(const std::optional<std::uint8_t> &field, std::span<const std::uint8_t> contents,
               std::size_t offset) {
    if (field.has_value() != (offset < contents.size()) || (field && *field != contents[offset])) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::span<const std::uint8_t> contents(data, size);
    const vemo::SettingsContents fields = vemo::ReadSettingsContents(contents);
    CheckByte(fields.colour, contents, 10);
    CheckByte(fields.language, contents, 12);
    CheckByte(fields.nookr, contents, 14);
    CheckByte(fields.yesokr, contents, 16);
    if (fields.rate.has_value() != (size >= 8) ||
        (fields.rate && std::memcmp(&*fields.rate, data, sizeof(double)) != 0)) {
        std::abort();
    }
    return 0;
}
