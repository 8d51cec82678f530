// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the help window's text files: line ends, the end-of-text byte, Windows-1251 letters,
// long lines and lines across the read blocks, failures, and the two files we deliver.
#include "core/TextFile.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/IoError.h"
#include "core/Windows1251.h"
#include "tests/core/TempFolder.h"

namespace vemo {
namespace {

namespace fs = std::filesystem;

constexpr const char *kFileName = "text.vemo";

std::vector<QString> ReadAll(const std::string &fileName) {
    std::vector<QString> lines;
    ReadTextLines(fileName, [&lines](const QString &line) { lines.push_back(line); });
    return lines;
}

class TextFile : public testing::Test {
protected:
    static void Put(const std::string &bytes) {
        std::ofstream out(kFileName, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    TempFolder folder_{"vemo-text"};
};

struct LinesCase {
    std::string name;
    std::string bytes;
    std::vector<QString> lines;
};

void PrintTo(const LinesCase &c, std::ostream *os) {
    *os << c.name;
}

class Lines : public TextFile, public testing::WithParamInterface<LinesCase> {};

TEST_P(Lines, AreHandedOverInFileOrder) {
    const LinesCase &c = GetParam();
    Put(c.bytes);
    EXPECT_EQ(ReadAll(kFileName), c.lines);
}

// The same lines from the bytes in memory, whole and in pieces of three bytes, so that every line
// end of the table falls across pieces somewhere.
TEST_P(Lines, AreTheSameFromMemoryWholeOrInPieces) {
    const LinesCase &c = GetParam();
    std::vector<QString> whole;
    SplitTextLines(QByteArrayView(c.bytes.data(), static_cast<qsizetype>(c.bytes.size())),
                   [&whole](const QString &line) { whole.push_back(line); });
    EXPECT_EQ(whole, c.lines);

    for (const std::size_t first : {1, 2, 3}) {
        std::vector<QString> pieces;
        TextLineReader reader([&pieces](const QString &line) { pieces.push_back(line); });
        bool more = true;
        for (std::size_t at = 0; more && at < c.bytes.size();) {
            const std::size_t size = std::min(at == 0 ? first : 3, c.bytes.size() - at);
            more = reader.Add(QByteArrayView(c.bytes.data() + at, static_cast<qsizetype>(size)));
            at += size;
        }
        if (more) {
            reader.Finish();
        }
        EXPECT_EQ(pieces, c.lines) << "first piece " << first;
    }
}

QString Cyrillic(char16_t from, char16_t to) {
    QString text;
    for (char16_t c = from; c <= to; ++c) {
        text += QChar(c);
    }
    return text;
}

std::string Bytes(unsigned char from, unsigned char to) {
    std::string bytes;
    for (unsigned c = from; c <= to; ++c) {
        bytes += static_cast<char>(c);
    }
    return bytes;
}

const QString kLong(100000, QLatin1Char('x'));

INSTANTIATE_TEST_SUITE_P(
    LineEnds, Lines,
    testing::Values(LinesCase{"CrLf", "one\r\ntwo\r\n", {"one", "two"}},
                    LinesCase{"CrAlone", "one\rtwo\r", {"one", "two"}},
                    LinesCase{"LfAloneStaysInTheLine", "one\ntwo\r\nthree", {"one\ntwo", "three"}},
                    LinesCase{"OnlyOneLfAfterCrIsSkipped", "one\r\n\ntwo", {"one", "\ntwo"}},
                    LinesCase{"EmptyLinesCount", "\r\n\r\none\r\r\n", {"", "", "one", ""}},
                    LinesCase{"LastLineWithoutLineEnd", "one\r\ntwo", {"one", "two"}},
                    LinesCase{"EmptyFile", "", {}},
                    LinesCase{"NulByteStaysInTheLine",
                              std::string("a\0b", 3),
                              {QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b")}}));

INSTANTIATE_TEST_SUITE_P(
    EndOfText, Lines,
    testing::Values(LinesCase{"InTheMiddleOfALine", "one\r\ntw\x1Ao\r\nthree", {"one", "tw"}},
                    LinesCase{"AfterALineEnd", "one\r\n\x1Atwo\r\n", {"one"}},
                    LinesCase{"AtTheStart", "\x1Aone", {}},
                    LinesCase{"AfterACrWhoseLfIsSkipped", "one\r\x1A\n", {"one"}}));

INSTANTIATE_TEST_SUITE_P(
    Windows1251, Lines,
    testing::Values(LinesCase{"Word", "\xCF\xF0\xE8\xE2\xE5\xF2", {QStringLiteral("Привет")}},
                    LinesCase{"Yo", "\xA8\r\n\xB8", {QStringLiteral("Ё"), QStringLiteral("ё")}},
                    LinesCase{"WholeAlphabet", Bytes(0xC0, 0xFF), {Cyrillic(u'А', u'я')}},
                    LinesCase{"Signs", "\xB9 \xAB\xBB \x96", {QStringLiteral("№ «» –")}}));

INSTANTIATE_TEST_SUITE_P(LongLines, Lines,
                         testing::Values(LinesCase{"HundredThousandCharacters",
                                                   "a\r\n" + kLong.toStdString() + "\r\nb",
                                                   {"a", kLong, "b"}}));

// Lines ending around the usual read block sizes: a carriage return as a block's last byte with
// its line feed in the next block, and lines that start in one block and end in the next.
std::vector<LinesCase> AroundBlockEnds() {
    std::vector<LinesCase> cases;
    for (const int block : {4096, 65536, 262144, 1048576}) {
        for (const int shift : {-2, -1, 0, 1}) {
            const QString first(block + shift, QLatin1Char('a'));
            cases.push_back({"Block" + std::to_string(block) + "Shift" + std::to_string(shift),
                             first.toStdString() + "\r\nb\rc\x1A",
                             {first, "b", "c"}});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(BlockEnds, Lines, testing::ValuesIn(AroundBlockEnds()));

TEST_F(TextFile, MissingFileThrows) {
    EXPECT_THROW(ReadAll(kFileName), IoError);
}

TEST_F(TextFile, DirectoryThrows) {
    fs::create_directory(kFileName);
    EXPECT_THROW(ReadAll(kFileName), IoError);
}

TEST_F(TextFile, ReadsAFileWithoutWritePermission) {
    Put("one\r\ntwo");
    fs::permissions(kFileName, fs::perms::owner_read);
    EXPECT_EQ(ReadAll(kFileName), (std::vector<QString>{"one", "two"}));
}

struct DeliveredCase {
    const char *file;
    std::size_t minimumLines;
    std::vector<QString> mentions;
};

void PrintTo(const DeliveredCase &c, std::ostream *os) {
    *os << c.file;
}

class Delivered : public testing::TestWithParam<DeliveredCase> {};

// The files must be Windows-1251 with CR LF line ends: saved in another encoding, the Russian
// words would not be found; saved with bare line feeds, the text would come as one line.
TEST_P(Delivered, ReadAsWindows1251LinesOfReadableLength) {
    const DeliveredCase &c = GetParam();
    const std::vector<QString> lines = ReadAll(std::string(VEMO_RESOURCES_DIR "/") + c.file);
    EXPECT_GE(lines.size(), c.minimumLines);
    QString text;
    for (const QString &line : lines) {
        EXPECT_LE(line.size(), 75) << line.toStdString();
        EXPECT_FALSE(line.contains(QLatin1Char('\n'))) << line.toStdString();
        text += line + QLatin1Char(' ');
    }
    for (const QString &mention : c.mentions) {
        EXPECT_TRUE(text.contains(mention)) << mention.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    HelpFiles, Delivered,
    testing::Values(DeliveredCase{"ReadMe.vemo",
                                  80,
                                  {"Vemo3", "2.3.2", "Применить", "введите курс больше 0",
                                   "Очистить результат", "Отменить ввод", "Очистить всё",
                                   "Настройки", "Тёмно-синий", "Округлять до целых чисел",
                                   "Не округлять", "USAN.dat", "English"}},
                    DeliveredCase{"L2r3.vemo", 10, {"2.3.2 (31.03.04)", "1.0"}}));

// The platforms decode with their own converters, ICU on Linux and Windows' on Windows: both must
// give the same text for every byte the code page defines. The digest is that of the UTF-8 text of
// the bytes 0x01 to 0xFF without the undefined 0x98, as Python's cp1251 codec decodes them.
TEST(Windows1251, EveryDefinedByteDecodesAsTheCodePageSays) {
    QByteArray bytes;
    for (int b = 0x01; b <= 0xFF; ++b) {
        if (b != 0x98) {
            bytes.append(static_cast<char>(b));
        }
    }
    const QString text = FromWindows1251(bytes);
    ASSERT_EQ(text.size(), bytes.size());
    EXPECT_EQ(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex(),
              "edb0912e4b8cc763a0cc935785965def6e8aba692dc9e0afb26152b2f1c32fc1");
    EXPECT_EQ(FromWindows1251("\x80\x88\xA8\xB9\xC0\xFF"), QStringLiteral("Ђ€Ё№Ая"));
    EXPECT_EQ(FromWindows1251(""), QString());
}

// The undefined byte never appears in the delivered files, so they read alike everywhere.
TEST(Windows1251, DeliveredFilesUseOnlyDefinedBytes) {
    for (const char *file : {"ReadMe.vemo", "L2r3.vemo"}) {
        std::ifstream in(std::string(VEMO_RESOURCES_DIR "/") + file, std::ios::binary);
        ASSERT_TRUE(in) << file;
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(bytes.find('\x98'), std::string::npos) << file;
    }
}

}  // namespace
}  // namespace vemo
