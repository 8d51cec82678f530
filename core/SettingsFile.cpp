// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file through NativeFile, one open per group of fields.
#include "core/SettingsFile.h"

#include <string>

#include "core/DoubleBits.h"
#include "core/NativeFile.h"

namespace vemo {
namespace {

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

    void Read(std::uint64_t offset, void *data, std::size_t size) const {
        if (file_.ReadAt(offset, data, size) != size) {
            file_.Fail("read beyond end of file");
        }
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
std::uint8_t ReadByte(const File &file, SettingOffset offset) {
    std::uint8_t value = 0;
    file.Read(offset, &value, 1);
    return value;
}

void WriteByte(const File &file, SettingOffset offset, std::uint8_t value) {
    file.Write(offset, &value, 1);
}

void WriteRateTo(const File &file, double rate) {
    const auto bits = DoubleBits(rate);
    unsigned char bytes[kRateSize];
    for (std::size_t i = 0; i < kRateSize; ++i) {
        bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
    }
    file.Write(kRateOffset, bytes, kRateSize);
}

}  // namespace

void LoadSettings(SettingBytes into) {
    File first = File::OpenExisting();
    into.colour = ReadByte(first, kColourOffset);
    first.Close();
    File second = File::OpenExisting();
    into.language = ReadByte(second, kLanguageOffset);
    into.nookr = ReadByte(second, kNookrOffset);
    into.yesokr = ReadByte(second, kYesokrOffset);
    second.Close();
}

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

void WriteSettingByte(SettingOffset offset, std::uint8_t value) {
    File file = File::OpenExisting();
    WriteByte(file, offset, value);
    file.Close();
}

double ReadRate() {
    File file = File::OpenExisting();
    unsigned char bytes[kRateSize];
    file.Read(kRateOffset, bytes, kRateSize);
    file.Close();
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < kRateSize; ++i) {
        bits |= std::uint64_t{bytes[i]} << (8 * i);
    }
    return DoubleFromBits(bits);
}

void WriteRate(double rate) {
    File file = File::OpenExisting();
    WriteRateTo(file, rate);
    file.Close();
}

}  // namespace vemo
