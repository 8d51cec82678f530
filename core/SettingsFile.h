// SPDX-License-Identifier: GPL-3.0-or-later
// USAN.dat, the 17-byte settings file in the current directory, field by field.
//
// Layout (little-endian):  0..7 exchange rate (double)   10 colour   12 language
//                          14 truncate-to-hundredths     16 round-to-whole; 8, 9, 11, 13, 15 zero
// A new file holds 00 00 00 00 00 00 3E 40 00 00 01 00 01 00 00 00 00.
//
// Every operation opens the file afresh and closes it before returning. Opening means opening an
// existing file for reading and writing, so a missing file, a read-only file or a directory fails
// even for a pure read. Opening never waits, so a named pipe fails rather than blocks. Reading a
// field that lies wholly or partly past the end fails; writing past the end extends the file, and
// the skipped bytes read back as zero. Every failure throws IoError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace vemo {

inline constexpr const char *kSettingsFileName = "USAN.dat";
inline constexpr std::size_t kSettingsFileSize = 17;

enum SettingOffset : std::uint8_t {
    kColourOffset = 10,
    kLanguageOffset = 12,
    kNookrOffset = 14,
    kYesokrOffset = 16,
};

// The four setting bytes as the file gives them.
struct SettingBytes {
    std::uint8_t &colour;
    std::uint8_t &language;
    std::uint8_t &nookr;
    std::uint8_t &yesokr;
};

// What the file's contents give the program, field by field: the rate it shows and the four bytes
// it keeps. A field that the contents end before, wholly or partly, is missing: reading it is the
// input/output failure. The file operations below take their fields from here.
struct SettingsContents {
    std::optional<double> rate;
    std::optional<std::uint8_t> colour;
    std::optional<std::uint8_t> language;
    std::optional<std::uint8_t> nookr;
    std::optional<std::uint8_t> yesokr;
};

// The fields of a file whose bytes, from its start, are `contents` (bytes past the 17th are
// ignored):  12 bytes -> the rate and the colour, the rest missing;  7 bytes -> nothing.
SettingsContents ReadSettingsContents(std::span<const std::uint8_t> contents);

// Reads the colour byte (one open), then the language and both option bytes (a second open).
// Bytes read before a failure are already stored in `into`.
void LoadSettings(SettingBytes into);

// Creates or truncates the file with the rate 30.0, then writes colour 1, language 1 and both
// options 0, each group through its own open.
void CreateDefaults();

void WriteSettingByte(SettingOffset offset, std::uint8_t value);

double ReadRate();
void WriteRate(double rate);

}  // namespace vemo
