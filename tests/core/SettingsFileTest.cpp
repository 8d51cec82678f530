// SPDX-License-Identifier: GPL-3.0-or-later
// USAN.dat field by field, in a temporary current directory.
#include "core/SettingsFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/IoError.h"
#include "tests/core/TempFolder.h"

namespace vemo {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// Bytes 0 to 7 are the rate as a little-endian double, 30.0 being 0x403E000000000000. The one-byte
// fields follow at 10 (colour, 1), 12 (language, 1), 14 (nookr, 0) and 16 (yesokr, 0); the bytes
// between them stay zero.
const Bytes kDefaults = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3E, 0x40, 0x00,
                         0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00};

// The settings file is opened by its bare name, so folder_ gives each test its own empty current
// directory and no file is there until a test makes one. bytes_ refers to the four variables above
// it, which is where the tests look for what LoadSettings read.
class SettingsFile : public testing::Test {
protected:
    static void Put(const Bytes &bytes) {
        // Binary mode keeps Windows from turning a 0x0A byte into two. Put({}) leaves an empty
        // file, which is not the same case as a missing one.
        std::ofstream out(kSettingsFileName, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    static Bytes Get() {
        std::ifstream in(kSettingsFileName, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    TempFolder folder_{"vemo-settings"};
    std::uint8_t colour_ = 0, language_ = 0, nookr_ = 0, yesokr_ = 0;
    SettingBytes bytes_{colour_, language_, nookr_, yesokr_};
};

TEST_F(SettingsFile, DefaultsAreTheSeventeenBytesAndReadBack) {
    CreateDefaults();
    EXPECT_EQ(Get(), kDefaults);
    LoadSettings(bytes_);
    EXPECT_EQ(colour_, 1);
    EXPECT_EQ(language_, 1);
    EXPECT_EQ(nookr_, 0);
    EXPECT_EQ(yesokr_, 0);
    EXPECT_EQ(ReadRate(), 30.0);
}

TEST_F(SettingsFile, DefaultsReplaceAnyOldContent) {
    // The old file is longer than the seventeen bytes, so a rewrite that did not cut it would
    // leave a tail of 0xFF.
    Put(Bytes(40, 0xFF));
    CreateDefaults();
    EXPECT_EQ(Get(), kDefaults);
}

// The build and the launcher place resources/USAN.dat where none is yet, so that the first start
// shows the converter; it must hold exactly what the program would have written itself.
TEST_F(SettingsFile, ShippedDefaultFileIsWhatCreateDefaultsWrites) {
    CreateDefaults();
    std::ifstream shipped(VEMO_RESOURCES_DIR "/USAN.dat", std::ios::binary);
    ASSERT_TRUE(shipped);
    EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(shipped), {}), Get());
}

TEST_F(SettingsFile, EachFieldRoundTripsAndTouchesOnlyItsBytes) {
    CreateDefaults();
    // Each value differs from the default of its field, so a write that went nowhere or to a
    // neighbour would show.
    WriteSettingByte(kColourOffset, 5);
    WriteSettingByte(kLanguageOffset, 0);
    WriteSettingByte(kNookrOffset, 1);
    WriteSettingByte(kYesokrOffset, 7);
    WriteRate(45.5);
    LoadSettings(bytes_);
    EXPECT_EQ(colour_, 5);
    EXPECT_EQ(language_, 0);
    EXPECT_EQ(nookr_, 1);
    EXPECT_EQ(yesokr_, 7);
    EXPECT_EQ(ReadRate(), 45.5);
    // 45.5 is 0x4046C00000000000, hence C0 46 40 in bytes 5 to 7. The gaps at 8, 9, 11, 13 and 15
    // must still be zero.
    const Bytes expected = {0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x46, 0x40, 0x00,
                            0x00, 0x05, 0x00, 0x00, 0x00, 0x01, 0x00, 0x07};
    EXPECT_EQ(Get(), expected);
}

TEST_F(SettingsFile, ShortFileFailsAtTheFirstFieldPastItsEnd) {
    // Twelve bytes end at offset 11: colour at 10 is inside, language at 12 is not. Colour becomes
    // 3 so that it can be told from both the default 1 and the initial 0.
    Bytes twelve(kDefaults.begin(), kDefaults.begin() + 12);
    twelve[10] = 3;
    Put(twelve);
    EXPECT_THROW(LoadSettings(bytes_), IoError);
    EXPECT_EQ(colour_, 3);  // read before the failure
    EXPECT_EQ(language_, 0);
    Put(Bytes(7, 0));
    EXPECT_THROW(ReadRate(), IoError);  // the rate lies partly past the end
}

// The contents the file operations read their fields from: a field is there when the contents
// reach its last byte, and the bytes past the seventeenth do not count.
TEST(SettingsContents, GiveTheFieldsThatTheBytesReach) {
    const auto fields = [](const Bytes &bytes) { return ReadSettingsContents(bytes); };
    const SettingsContents whole = fields(kDefaults);
    EXPECT_EQ(whole.rate, 30.0);
    EXPECT_EQ(whole.colour, 1);
    EXPECT_EQ(whole.language, 1);
    EXPECT_EQ(whole.nookr, 0);
    EXPECT_EQ(whole.yesokr, 0);

    // Yesokr has to come from offset 16, not from the end of the contents, where the filler 7
    // stands.
    Bytes longer(40, 0x07);
    longer[16] = 1;
    EXPECT_EQ(fields(longer).yesokr, 1);

    const SettingsContents twelve = fields(Bytes(kDefaults.begin(), kDefaults.begin() + 12));
    EXPECT_EQ(twelve.rate, 30.0);
    EXPECT_EQ(twelve.colour, 1);
    EXPECT_FALSE(twelve.language);

    const SettingsContents sixteen = fields(Bytes(kDefaults.begin(), kDefaults.begin() + 16));
    // This asks whether the field is present, not what it holds: nookr at offset 14 is there with
    // the value 0, while yesokr needs a seventeenth byte.
    EXPECT_TRUE(sixteen.nookr);
    EXPECT_FALSE(sixteen.yesokr);

    // The rate needs eight bytes. With seven it is absent as a whole, not made up from the part
    // that is there.
    const SettingsContents seven = fields(Bytes(7, 0xFF));
    EXPECT_FALSE(seven.rate);
    EXPECT_FALSE(seven.colour);
}

TEST_F(SettingsFile, WritesPastTheEndExtendTheFileWithZeros) {
    // The file must exist first, because writing a field does not create it. The byte then lands
    // at offset 16 and the sixteen before it read as zero.
    Put({});
    WriteSettingByte(kYesokrOffset, 1);
    Bytes expected(17, 0);
    expected[16] = 1;
    EXPECT_EQ(Get(), expected);
}

TEST_F(SettingsFile, MissingFileFailsEveryOperationButCreateAndIsNotCreated) {
    EXPECT_THROW(LoadSettings(bytes_), IoError);
    EXPECT_THROW(ReadRate(), IoError);
    EXPECT_THROW(WriteRate(1.0), IoError);
    EXPECT_THROW(WriteSettingByte(kColourOffset, 1), IoError);
    EXPECT_FALSE(fs::exists(kSettingsFileName));
    // The text names the file and gives the system's reason.
    try {
        // The check above already requires ReadRate to throw, so only the text is examined here.
        ReadRate();
    } catch (const IoError &error) {
        const std::string text = error.what();
        // rfind with position 0 can match only at the start, so this means "begins with".
        EXPECT_EQ(text.rfind("USAN.dat: ", 0), 0u) << text;
        EXPECT_GT(text.size(), std::string("USAN.dat: ").size() + 5) << text;
#ifndef _WIN32
        // The wording is the system's own, so it is compared only outside Windows.
        EXPECT_NE(text.find("No such file"), std::string::npos) << text;
#endif
    }
}

TEST_F(SettingsFile, ReadOnlyFileFailsEvenForAPureReadAndStaysUnchanged) {
    Put(kDefaults);
    fs::permissions(kSettingsFileName, fs::perms::owner_read | fs::perms::group_read);
    EXPECT_THROW(LoadSettings(bytes_), IoError);
    EXPECT_THROW(ReadRate(), IoError);
    EXPECT_THROW(CreateDefaults(), IoError);
    // The failure has to come before any field is stored, unlike with a short file, where colour
    // is already read.
    EXPECT_EQ(colour_, 0);
    EXPECT_EQ(Get(), kDefaults);
}

TEST_F(SettingsFile, DirectoryInTheFilesPlaceFails) {
    // The name exists but is no regular file, so a check for existence alone would not catch this.
    fs::create_directory(kSettingsFileName);
    EXPECT_THROW(LoadSettings(bytes_), IoError);
    EXPECT_THROW(CreateDefaults(), IoError);
    EXPECT_THROW(WriteRate(2.0), IoError);
}

TEST_F(SettingsFile, FailedWriteIsReportedNotSwallowed) {
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full here";
    }
    // On Linux /dev/full opens normally and fails each write for lack of space. The error
    // therefore appears only when the data is written out, which for buffered output can be as
    // late as the flush or close.
    fs::create_symlink("/dev/full", kSettingsFileName);
    EXPECT_THROW(WriteSettingByte(kColourOffset, 2), IoError);
    EXPECT_THROW(CreateDefaults(), IoError);
}

}  // namespace
}  // namespace vemo
