// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file through NativeFile, one open per group of fields.
#include "core/SettingsFile.h"

#include <array>
#include <string>

#include "core/DoubleBits.h"
#include "core/NativeFile.h"

namespace vemo {
namespace {

// Reads and writes the fields of one small binary file at fixed offsets, keeping nothing between
// calls. Reads take one path: File loads the leading bytes, ReadSettingsContents splits them into
// optional fields, and Field turns a missing one into a failure. Writes go straight to a field's
// offset and leave the other fields' bytes alone, except that CreateDefaults starts from an empty
// file.
constexpr double kDefaultRate = 30.0;
constexpr std::uint8_t kDefaultColour = 1;
constexpr std::uint8_t kDefaultLanguage = 1;
constexpr std::uint64_t kRateOffset = 0;
constexpr std::size_t kRateSize = 8;

// One open of the file; closed when it goes out of scope (a failing close is reported by Close).
class File {
public:
    // The existing file, for reading and writing.
    static File OpenExisting() { return File(NativeFile::Access::ReadWrite); }
    // The file created anew or truncated, for writing.
    static File Create() { return File(NativeFile::Access::Create); }

    // The fields of the file as it is now, from its first bytes.
    SettingsContents Contents() const {
        std::array<std::uint8_t, kSettingsFileSize> bytes{};
        std::size_t size = 0;
        // A read that delivers fewer bytes than asked is continued from where it stopped, until 17
        // bytes are in or a read gives 0.
        while (size < bytes.size()) {
            const std::size_t got = file_.ReadAt(size, bytes.data() + size, bytes.size() - size);
            if (got == 0) {
                break;
            }
            size += got;
        }
        // Passing only the bytes read keeps the array's zero filling from being taken for fields.
        return ReadSettingsContents(std::span(bytes.data(), size));
    }
    // A field of the contents; one the file ends before fails.
    template <typename T>
    T Field(const std::optional<T> &field) const {
        if (!field) {
            // Fail must not return: the dereference below needs a value.
            file_.Fail("read beyond end of file");
        }
        return *field;
    }
    void Write(std::uint64_t offset, const void *data, std::size_t size) const {
        if (file_.WriteAt(offset, data, size) != size) {
            file_.Fail("disk full");
        }
    }
    void Close() { file_.Close(); }

private:
    explicit File(NativeFile::Access access) : file_(kSettingsFileName, access) {}

    NativeFile file_;
};

void WriteByte(const File &file, SettingOffset offset, std::uint8_t value) {
    file.Write(offset, &value, 1);
}

void WriteRateTo(const File &file, double rate) {
    const auto bits = DoubleBits(rate);
    unsigned char bytes[kRateSize];
    for (std::size_t i = 0; i < kRateSize; ++i) {
        // Lowest byte first, whatever the host's order: 30.0 has the bits 0x403E000000000000, so
        // bytes 6 and 7 become 3E and 40.
        bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
    }
    file.Write(kRateOffset, bytes, kRateSize);
}

}  // namespace

SettingsContents ReadSettingsContents(std::span<const std::uint8_t> contents) {
    SettingsContents fields;
    if (contents.size() >= kRateOffset + kRateSize) {
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < kRateSize; ++i) {
            // Widened before the shift, since a byte promoted to a 32-bit int could not be shifted
            // by 32 or more.
            bits |= std::uint64_t{contents[kRateOffset + i]} << (8 * i);
        }
        fields.rate = DoubleFromBits(bits);
    }
    const auto byteAt = [contents](SettingOffset offset) -> std::optional<std::uint8_t> {
        if (offset < contents.size()) {
            return contents[offset];
        }
        return std::nullopt;
    };
    fields.colour = byteAt(kColourOffset);
    fields.language = byteAt(kLanguageOffset);
    fields.nookr = byteAt(kNookrOffset);
    fields.yesokr = byteAt(kYesokrOffset);
    return fields;
}

void LoadSettings(SettingBytes into) {
    File first = File::OpenExisting();
    into.colour = first.Field(first.Contents().colour);
    first.Close();
    File second = File::OpenExisting();
    const SettingsContents fields = second.Contents();
    // Stored in file order: a 13-byte file sets colour and language before the missing nookr
    // fails.
    into.language = second.Field(fields.language);
    into.nookr = second.Field(fields.nookr);
    into.yesokr = second.Field(fields.yesokr);
    second.Close();
}

// The file grows from 8 bytes to 11, 13, 15 and 17 as the writes land, so a write that fails
// midway leaves a file too short for LoadSettings.
void CreateDefaults() {
    File created = File::Create();
    WriteRateTo(created, kDefaultRate);
    created.Close();
    File colour = File::OpenExisting();
    WriteByte(colour, kColourOffset, kDefaultColour);
    colour.Close();
    File rest = File::OpenExisting();
    WriteByte(rest, kLanguageOffset, kDefaultLanguage);
    WriteByte(rest, kNookrOffset, 0);
    WriteByte(rest, kYesokrOffset, 0);
    rest.Close();
}

// On a short file this also fills the gap: writing offset 16 of an 8-byte file makes the colour,
// language and nookr read as 0 instead of missing.
void WriteSettingByte(SettingOffset offset, std::uint8_t value) {
    File file = File::OpenExisting();
    WriteByte(file, offset, value);
    file.Close();
}

double ReadRate() {
    File file = File::OpenExisting();
    const double rate = file.Field(file.Contents().rate);
    file.Close();
    return rate;
}

void WriteRate(double rate) {
    File file = File::OpenExisting();
    WriteRateTo(file, rate);
    file.Close();
}

}  // namespace vemo
