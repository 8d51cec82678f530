// SPDX-License-Identifier: GPL-3.0-or-later
// The program under damaged, missing, unwritable or oversized files, numbers beyond the double
// range and a long run of presses. Every case ends with the program still converting, the
// promised message shown, and USAN.dat either as it was or exactly the default bytes. Faults that
// only a POSIX system can stage (named pipes, acting as another user, a folder that refuses new
// files, the process's resident set) are left out of the Windows build; the browser's file system,
// in the page's memory, has no named pipes, no other users, no full device and no /proc.
#ifndef _WIN32
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <sys/fsuid.h>
#endif

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "converter/ConverterWindow.h"
#include "core/FloatErrors.h"
#include "core/Settings.h"
#include "core/SettingsFile.h"
#include "core/Windows1251.h"
#include "help/HelpWindow.h"
#include "settings/SettingsWindow.h"
#include "tests/app/ProgramFixture.h"
#include "ui/Layout.h"

namespace vemo {
namespace {

const QByteArray kDefaults = DefaultSettingsBytes();

// A file set by hand: a rate of 41.5, teal, English, truncation on.
const QByteArray kCustom = QByteArray::fromHex(
    "0000000000C04440"
    "0000"
    "0300"
    "0000"
    "0100"
    "00");

const QString kSettingsName = QString::fromLatin1(kSettingsFileName);

const QString kLoadFailureText = QStringLiteral(
    "не обнаружен файл USAN.dat, или он повреждён, все значения программа установит по "
    "умолчанию, создав новый файл USAN.dat запустите программу ещё раз.");

constexpr const char *kHelpFile = "ReadMe.vemo";
constexpr const char *kHistoryFile = "L2r3.vemo";

// The line one press of the hours-to-minutes button appends for "1.5".
const QString kHoursLine = QStringLiteral("1.50 ч. = 90.00 мин.");

// Texts compared as UTF-8, so that a failure prints them readably.
std::string U8(const QString &text) {
    return text.toStdString();
}

// What a text area shows, line by line, joined by line feeds: paragraphs and the line
// separators inside them both end a line. The characters stay as stored (a no-break space stays
// one).
QString Shown(const QPlainTextEdit *edit) {
    QString text;
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next()) {
        if (block != edit->document()->begin()) {
            text += QLatin1Char('\n');
        }
        text += block.text().replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
    }
    return text;
}

QStringList Lines(const QPlainTextEdit *edit) {
    const QString text = Shown(edit);
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void Press(QWidget *control) {
    QTest::mouseClick(control, Qt::LeftButton);
}

class FaultFixture : public ProgramFixture {
protected:
    void TearDown() override {
#ifdef __linux__
        if (actingAsNobody_) {
            ::setfsuid(::geteuid());
        }
#endif
        if (folderLocked_) {
            QFile::setPermissions(folder_.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        if (fileLocked_) {
            QFile::setPermissions(kSettingsName, QFile::ReadOwner | QFile::WriteOwner);
        }
        ProgramFixture::TearDown();
    }

    static void Put(const QByteArray &bytes) {
        QFile file(kSettingsName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    static QByteArray Get() {
        QFile file(kSettingsName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void PutText(const char *fileName, const std::string &bytes) {
        std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good());
    }

    void StartWithDefaults() {
        Put(kDefaults);
        Start();
        ASSERT_TRUE(messages_.empty());
        FrmTempConv->show();
    }
    void Restart() {
        program_.reset();
        messages_.clear();
        ColourIndex = LanguageFlag = NookrFlag = YesokrFlag = 0;
        Start();
    }

    void LockFile() {
        fileLocked_ = QFile::setPermissions(kSettingsName,
                                            QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        ASSERT_TRUE(fileLocked_);
    }

#ifndef _WIN32
    // Takes the write permission from the temporary current folder. When creation must fail but
    // this user may still create files there (the superuser may), this thread's file accesses go
    // on as an ordinary user, if that can be arranged. Returns whether creating a file there fails.
    bool LockFolder(bool creationMustFail) {
        folderLocked_ = QFile::setPermissions(
            folder_.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        EXPECT_TRUE(folderLocked_);
        if (!creationMustFail || !CanCreateFiles()) {
            return !CanCreateFiles();
        }
#ifdef __linux__
        constexpr uid_t kNobody = 65534;
        ::setfsuid(kNobody);
        actingAsNobody_ = static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1))) == kNobody;
#endif
        return !CanCreateFiles();
    }
#endif
    static bool CanCreateFiles() {
        const char *probe = "probe.tmp";
        if (std::FILE *file = std::fopen(probe, "w")) {
            std::fclose(file);
            std::remove(probe);
            return true;
        }
        return false;
    }

    static QStringList OutputLines() {
        return Lines(FrmTempConv->memOutput);
    }

    // The converter still converts: one more line, no box.
    void ExpectStillConverts(const QString &line = kHoursLine) {
        const std::size_t boxes = messages_.size();
        FrmTempConv->show();
        Press(FrmTempConv->radTime);
        FrmTempConv->edtTempData->setText(QStringLiteral("1.5"));
        const QStringList before = OutputLines();
        Press(FrmTempConv->TimeChastoMin);
        EXPECT_EQ(OutputLines(), before + QStringList{line});
        EXPECT_EQ(messages_.size(), boxes);
    }

    static void ExpectLoadFailureBox(const Message &message) {
        EXPECT_EQ(U8(message.text), U8(kLoadFailureText));
        EXPECT_EQ(U8(message.caption), "ошибка ввода-вывода");
        EXPECT_EQ(message.icon, MessageIcon::Error);
    }
    // The default exception display with an input/output failure of the settings file.
    static void ExpectSettingsErrorDisplay(const Message &message) {
        EXPECT_EQ(U8(message.caption), "Vemo3");
        EXPECT_TRUE(message.text.startsWith(kSettingsName + QLatin1Char(':'))) << U8(message.text);
        EXPECT_EQ(message.icon, MessageIcon::Error);
    }

    bool fileLocked_ = false;
    bool folderLocked_ = false;
    bool actingAsNobody_ = false;
};

// --- The settings file at start -----------------------------------------------------------------

using FaultSettingsAtStart = FaultFixture;

TEST_F(FaultSettingsAtStart, ReadOnlyFileIsReportedTwiceAndKeptAsItWas) {
    Put(kCustom);
    LockFile();
    const int terminations = TerminationRequests();
    Start();
    ASSERT_EQ(messages_.size(), 2u);
    ExpectLoadFailureBox(messages_[0]);
    ExpectSettingsErrorDisplay(messages_[1]);
    EXPECT_EQ(TerminationRequests(), terminations);
    ExpectStillConverts();
    EXPECT_EQ(Get(), kCustom);
}

// Every file shorter than 17 bytes fails to load, whichever field it stops in; the bytes read
// before the failure do not survive, and the file becomes exactly the defaults.
TEST_F(FaultSettingsAtStart, TruncatedFileOfEveryShortLengthBecomesTheDefaults) {
    for (int length = 0; length < kCustom.size(); ++length) {
        SCOPED_TRACE(testing::Message() << "length " << length);
        Put(kCustom.left(length));
        const int terminations = TerminationRequests();
        Restart();
        ASSERT_EQ(messages_.size(), 1u);
        ExpectLoadFailureBox(messages_[0]);
        EXPECT_EQ(Get(), kDefaults);
        EXPECT_EQ(TerminationRequests(), terminations + 1);
        EXPECT_EQ(ColourIndex, 1);
        EXPECT_EQ(LanguageFlag, 1);
        EXPECT_EQ(NookrFlag, 0);
        EXPECT_EQ(YesokrFlag, 0);
        EXPECT_TRUE(frmNastroici->rbtZel->isChecked());
        EXPECT_TRUE(frmNastroici->rus->isChecked());
        EXPECT_FALSE(frmNastroici->Nookr->isChecked());
        ExpectStillConverts();
        EXPECT_EQ(Get(), kDefaults);
    }
}

// Something other than a file where USAN.dat should be.
struct NotAFileCase {
    const char *name;
    bool (*make)(const char *path);
    bool (*still)(const QFileInfo &info);  // it is still there, as it was
};

void PrintTo(const NotAFileCase &c, std::ostream *os) {
    *os << c.name;
}

class FaultNotAFile : public FaultFixture, public testing::WithParamInterface<NotAFileCase> {};

// Neither loading nor re-creating may wait for a pipe's other end or change what is there.
TEST_P(FaultNotAFile, InItsPlaceIsReportedTwiceAndLeftAlone) {
    ASSERT_TRUE(GetParam().make(kSettingsFileName));
    const int terminations = TerminationRequests();
    Start();
    ASSERT_EQ(messages_.size(), 2u);
    ExpectLoadFailureBox(messages_[0]);
    ExpectSettingsErrorDisplay(messages_[1]);
    EXPECT_EQ(TerminationRequests(), terminations);
    ExpectStillConverts();
    EXPECT_TRUE(GetParam().still(QFileInfo(kSettingsName)));
}

std::vector<NotAFileCase> NotFiles() {
    std::vector<NotAFileCase> cases = {
        {"Directory", [](const char *path) { return QDir().mkdir(QLatin1String(path)); },
         [](const QFileInfo &info) { return info.isDir() && QDir(info.filePath()).isEmpty(); }}};
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
    cases.push_back({"NamedPipe", [](const char *path) { return ::mkfifo(path, 0644) == 0; },
                     [](const QFileInfo &info) {
                         struct stat status {};
                         return ::lstat(info.filePath().toLocal8Bit().constData(), &status) == 0 &&
                                S_ISFIFO(status.st_mode);
                     }});
#endif
    return cases;
}

INSTANTIATE_TEST_SUITE_P(FaultSettings, FaultNotAFile, testing::ValuesIn(NotFiles()));

#ifndef _WIN32
// Windows lets anyone who may write to a folder create files in it, whatever its read-only flag.
// --- A read-only current folder -----------------------------------------------------------------

struct FolderCase {
    const char *name;
    int length;  // of USAN.dat before the start; -1: there is none
    std::size_t boxes;
};

void PrintTo(const FolderCase &c, std::ostream *os) {
    *os << c.name;
}

class FaultReadOnlyFolder : public FaultFixture, public testing::WithParamInterface<FolderCase> {};

// Creating USAN.dat needs a writable folder; reading, rewriting and truncating it do not.
TEST_P(FaultReadOnlyFolder, KeepsTheFileIntactAndTheProgramRunning) {
    const FolderCase &c = GetParam();
    const bool present = c.length >= 0;
    if (present) {
        Put(kCustom.left(c.length));
    }
    const bool refusesCreation = LockFolder(!present);
    if (!present && !refusesCreation) {
        GTEST_SKIP() << "files can still be created in the folder without write permission: "
                        "this user passes permission checks and cannot act as an ordinary user";
    }
    const int terminations = TerminationRequests();
    Start();
    ASSERT_EQ(messages_.size(), c.boxes);
    if (!present) {
        ExpectLoadFailureBox(messages_[0]);
        ExpectSettingsErrorDisplay(messages_[1]);
        EXPECT_EQ(TerminationRequests(), terminations);
        ExpectStillConverts();
        EXPECT_FALSE(QFileInfo::exists(kSettingsName));
        return;
    }
    const bool whole = c.length == kCustom.size();
    if (!whole) {
        ExpectLoadFailureBox(messages_[0]);
    }
    const QByteArray expected = whole ? kCustom : kDefaults;
    EXPECT_EQ(Get(), expected);
    // A setting change rewrites its byte in place.
    frmNastroici->show();
    Press(frmNastroici->Nookr);
    EXPECT_EQ(messages_.size(), c.boxes);
    QByteArray changed = expected;
    changed[kNookrOffset] = expected[kNookrOffset] == 0 ? 1 : 0;
    EXPECT_EQ(Get(), changed);
    ExpectStillConverts();
}

INSTANTIATE_TEST_SUITE_P(FaultSettings, FaultReadOnlyFolder,
                         testing::Values(FolderCase{"Missing", -1, 2}, FolderCase{"Whole", 17, 0},
                                         FolderCase{"Truncated", 9, 1}));

#endif

// --- Writes that fail while the program runs ----------------------------------------------------

struct WriteCase {
    const char *name;
    void (*act)();
    const char *line;  // the hours line afterwards: the option set stays in force
};

void PrintTo(const WriteCase &c, std::ostream *os) {
    *os << c.name;
}

class FaultFullDevice : public FaultFixture, public testing::WithParamInterface<WriteCase> {};

// USAN.dat leads to a device that reads zeros and is always full: loading succeeds, every write
// fails. Each failed write shows the error display once and the program goes on.
TEST_P(FaultFullDevice, FailedWriteShowsTheErrorDisplayAndTheProgramGoesOn) {
    if (!QFileInfo::exists(QStringLiteral("/dev/full"))) {
        GTEST_SKIP() << "/dev/full does not exist here";
    }
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), kSettingsName));
    Start();
    // The zeros load as black and English; choosing English at start already writes its byte.
    ASSERT_EQ(messages_.size(), 1u);
    ExpectSettingsErrorDisplay(messages_[0]);
    EXPECT_TRUE(frmNastroici->black->isChecked());
    FrmTempConv->show();
    frmNastroici->show();
    const std::size_t boxes = messages_.size();
    GetParam().act();
    ASSERT_EQ(messages_.size(), boxes + 1);
    ExpectSettingsErrorDisplay(messages_.back());
    ExpectStillConverts(QString::fromUtf8(GetParam().line));
    EXPECT_EQ(QFileInfo(kSettingsName).symLinkTarget(), QStringLiteral("/dev/full"));
}

INSTANTIATE_TEST_SUITE_P(
    FaultSettings, FaultFullDevice,
    testing::Values(WriteCase{"Truncation", [] { Press(frmNastroici->Nookr); },
                              "1.50 ч. = 90.00 мин."},
                    WriteCase{"Rounding", [] { Press(frmNastroici->Yesokr); }, "1.50 ч. = 90 мин."},
                    WriteCase{"Language", [] { Press(frmNastroici->rus); }, "1.50 ч. = 90.00 мин."},
                    WriteCase{"ColourOk",
                              [] {
                                  Press(frmNastroici->RbtSin);
                                  Press(frmNastroici->btnOkNast);
                              },
                              "1.50 ч. = 90.00 мин."},
                    WriteCase{"RateApply",
                              [] {
                                  Press(FrmTempConv->radTemp);
                                  FrmTempConv->edtUSA->setText(QStringLiteral("30"));
                                  Press(FrmTempConv->PRIMcurs);
                              },
                              "1.50 ч. = 90.00 мин."}));

// --- The help window's files --------------------------------------------------------------------

// What the window shows for a file without carriage return-line feed pairs: its text up to the
// first end-of-text byte, the Windows-1251 letters, every carriage return ending a line.
QString Expected(std::string bytes) {
    bytes = bytes.substr(0, bytes.find('\x1A'));
    for (char &c : bytes) {
        if (c == '\r') {
            c = '\n';
        }
    }
    return FromWindows1251(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

// Every byte value in order, `times` over.
std::string EveryByte(int times, bool withEndOfText) {
    std::string bytes;
    for (int i = 0; i < times; ++i) {
        for (int c = 0; c < 256; ++c) {
            if (c != 0x1A || withEndOfText) {
                bytes += static_cast<char>(c);
            }
        }
    }
    return bytes;
}

// One line of half a megabyte, longer than a read block, full of line feeds.
std::string LineFeedsOnly() {
    std::string bytes;
    for (int i = 0; i < 40000; ++i) {
        bytes += "\xF1\xF2\xF0\xEE\xEA\xE0 " + std::to_string(i) + '\n';  // "строка N"
    }
    return bytes;
}

enum class Damage { Missing, Directory, NamedPipe, Contents };

struct HelpCase {
    const char *name;
    const char *file;
    Damage damage;
    std::string (*contents)();
};

void PrintTo(const HelpCase &c, std::ostream *os) {
    *os << c.name;
}

class FaultHelpFiles : public FaultFixture, public testing::WithParamInterface<HelpCase> {
protected:
    void SetUp() override {
        FaultFixture::SetUp();
        StartWithDefaults();
    }
};

TEST_P(FaultHelpFiles, AreReportedOrShownAndTheProgramGoesOn) {
    const HelpCase &c = GetParam();
    const bool history = QLatin1String(c.file) == QLatin1String(kHistoryFile);
    PutText(kHelpFile, "help\r\n");
    PutText(kHistoryFile, "history\r\n");
    std::remove(c.file);
    QString expected;
    if (c.damage == Damage::Directory) {
        ASSERT_TRUE(QDir().mkdir(QLatin1String(c.file)));
    } else if (c.damage == Damage::NamedPipe) {
#if defined(_WIN32) || defined(__EMSCRIPTEN__)
        GTEST_SKIP() << "no named pipes among this system's files";
#else
        ASSERT_EQ(::mkfifo(c.file, 0644), 0);
#endif
    } else if (c.damage == Damage::Contents) {
        const std::string bytes = c.contents();
        PutText(c.file, bytes);
        expected = Expected(bytes);
    }

    Press(FrmTempConv->Image1);
    if (history) {
        Press(frmPom->Rist);
    }
    if (c.damage == Damage::Contents) {
        EXPECT_TRUE(messages_.empty());
    } else {
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(U8(messages_[0].caption), "Ошибка ввода-вывода");
        EXPECT_EQ(U8(messages_[0].text),
                  std::string("файл ") + c.file + ", повреждён или отсутствует");
        EXPECT_EQ(messages_[0].icon, MessageIcon::Error);
    }
    EXPECT_TRUE(frmPom->isVisible());
    EXPECT_EQ(U8(Shown(frmPom->textwqw)), U8(expected));

    // The other file still shows, and the converter still converts.
    Press(history ? frmPom->RPom : frmPom->Rist);
    EXPECT_EQ(U8(Shown(frmPom->textwqw)), history ? "help" : "history");
    Press(frmPom->ok1);
    EXPECT_FALSE(frmPom->isVisible());
    ExpectStillConverts();
}

INSTANTIATE_TEST_SUITE_P(
    FaultHelp, FaultHelpFiles,
    testing::Values(
        HelpCase{"HelpMissing", kHelpFile, Damage::Missing, nullptr},
        HelpCase{"HelpDirectory", kHelpFile, Damage::Directory, nullptr},
        HelpCase{"HelpNamedPipe", kHelpFile, Damage::NamedPipe, nullptr},
        HelpCase{"HelpEveryByte", kHelpFile, Damage::Contents, [] { return EveryByte(4, true); }},
        HelpCase{"HelpEveryByteButEndOfText", kHelpFile, Damage::Contents,
                 [] { return EveryByte(4, false); }},
        HelpCase{"HelpLineFeedsOnly", kHelpFile, Damage::Contents, LineFeedsOnly},
        HelpCase{"HistoryMissing", kHistoryFile, Damage::Missing, nullptr},
        HelpCase{"HistoryDirectory", kHistoryFile, Damage::Directory, nullptr},
        HelpCase{"HistoryNamedPipe", kHistoryFile, Damage::NamedPipe, nullptr},
        HelpCase{"HistoryEveryByteButEndOfText", kHistoryFile, Damage::Contents,
                 [] { return EveryByte(4, false); }},
        HelpCase{"HistoryLineFeedsOnly", kHistoryFile, Damage::Contents, LineFeedsOnly}));

using FaultHugeHelp = FaultFixture;

// A 50 MB help file: every line shows, the last one included.
TEST_F(FaultHugeHelp, FiftyMegabytesShowInFull) {
    StartWithDefaults();
    // "Строка справки, повторённая много раз." in Windows-1251.
    const std::string line =
        "\xD1\xF2\xF0\xEE\xEA\xE0 \xF1\xEF\xF0\xE0\xE2\xEA\xE8, \xEF\xEE\xE2\xF2\xEE\xF0\xB8"
        "\xED\xED\xE0\xFF \xEC\xED\xEE\xE3\xEE \xF0\xE0\xE7.\r\n";
    const QString lineText = QStringLiteral("Строка справки, повторённая много раз.");
    constexpr std::size_t kSize = 50u << 20;
    const std::size_t repeats = kSize / line.size();
    {
        constexpr std::size_t kChunkLines = 1000;
        std::string chunk;
        for (std::size_t i = 0; i < kChunkLines; ++i) {
            chunk += line;
        }
        std::ofstream out(kHelpFile, std::ios::binary | std::ios::trunc);
        for (std::size_t written = 0; written < repeats; written += kChunkLines) {
            const std::size_t lines = std::min(kChunkLines, repeats - written);
            out.write(chunk.data(), static_cast<std::streamsize>(lines * line.size()));
        }
        out << "\xCA\xEE\xED\xE5\xF6";  // "Конец", without a line end
        ASSERT_TRUE(out.good());
    }
    ASSERT_GE(QFileInfo(QLatin1String(kHelpFile)).size(), static_cast<qint64>(kSize));

    Press(FrmTempConv->Image1);
    EXPECT_TRUE(messages_.empty());
    const QString text = Shown(frmPom->textwqw);
    EXPECT_EQ(static_cast<std::size_t>(text.count(QLatin1Char('\n'))), repeats);
    EXPECT_EQ(U8(text.left(lineText.size() + 1)), U8(lineText + QLatin1Char('\n')));
    EXPECT_EQ(U8(text.right(lineText.size() + 6)), U8(lineText + QStringLiteral("\nКонец")));
    // Every line is the repeated one.
    EXPECT_EQ(text.count(lineText), static_cast<qsizetype>(repeats));
    Press(frmPom->ok1);
    ExpectStillConverts();
}

// --- Numbers beyond the double range ------------------------------------------------------------

struct ButtonCase {
    const char *radio;
    const char *button;
    const char *amount;    // a normal amount
    const char *line;      // its line
    const char *tooLarge;  // an amount whose result overflows a double; none when results shrink
};

void PrintTo(const ButtonCase &c, std::ostream *os) {
    *os << c.radio << " " << c.button;
}

class FaultOverflow : public FaultFixture, public testing::WithParamInterface<ButtonCase> {
protected:
    void SetUp() override {
        FaultFixture::SetUp();
        StartWithDefaults();
    }
};

// Every amount is stored as a double before any check, so one beyond the double range fails
// whatever its sign, in every mode.
TEST_P(FaultOverflow, ShowsTheErrorOnceAppendsNothingAndTheNextConversionWorks) {
    const ButtonCase &c = GetParam();
    const bool money = QLatin1String(c.radio) == QLatin1String("radTemp");
    Press(FrmTempConv->findChild<QRadioButton *>(QLatin1String(c.radio)));
    auto *button = FrmTempConv->findChild<QPushButton *>(QLatin1String(c.button));
    ASSERT_TRUE(button->isEnabled());

    struct Input {
        const char *amount;
        const char *rate;
    };
    std::vector<Input> inputs = {{"1e400", "30"}, {"-1e400", "30"}};
    if (money) {
        inputs.push_back({c.amount, "1e400"});
    }
    if (c.tooLarge) {
        inputs.push_back({c.tooLarge, "30"});
    }
    const std::string overflow = FloatOverflow().what();
    QStringList lines;
    for (const Input &input : inputs) {
        SCOPED_TRACE(testing::Message() << input.amount << " at a rate of " << input.rate);
        messages_.clear();
        FrmTempConv->edtTempData->setText(QString::fromUtf8(input.amount));
        FrmTempConv->edtUSA->setText(money ? QString::fromUtf8(input.rate) : QString());
        Press(button);
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(U8(messages_[0].text), overflow);
        EXPECT_EQ(messages_[0].icon, MessageIcon::Error);
        EXPECT_EQ(OutputLines(), lines);

        messages_.clear();
        FrmTempConv->edtTempData->setText(QString::fromUtf8(c.amount));
        FrmTempConv->edtUSA->setText(money ? QStringLiteral("30") : QString());
        Press(button);
        lines << QString::fromUtf8(c.line);
        EXPECT_EQ(OutputLines(), lines);
        EXPECT_TRUE(messages_.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    FaultNumbers, FaultOverflow,
    testing::Values(
        ButtonCase{"rbtTemp", "btnFtoC", "100", "100.00°C = 212.00°F", "1e308"},
        ButtonCase{"rbtTemp", "btnCtoF", "212", "212.00°F = 100.00°C", nullptr},
        ButtonCase{"radTemp", "btnFtoC", "10", "10.00 $ = 300.00 руб.", "1e308"},
        ButtonCase{"radTemp", "btnCtoF", "300", "300.00 руб. = 10.00 $", nullptr},
        ButtonCase{"radTime", "TimeChastoMin", "1.5", "1.50 ч. = 90.00 мин.", "1e308"},
        ButtonCase{"radTime", "btnMintoChas", "90", "90.00 мин. = 1.50 ч.", nullptr},
        ButtonCase{"rbtCon", "TimeChastoMin", "8", "8.00 Kбит/с = 1.00 Кбайт/с", nullptr},
        ButtonCase{"rbtCon", "btnMintoChas", "1", "1.00 Kбайт/с = 8.00 Кбит/с", "1e308"},
        ButtonCase{"radMassa", "btnKgtoGr", "36", "36.00 КМ/Ч = 10.00 М/С", nullptr},
        ButtonCase{"radMassa", "btnGrtoKg", "10", "10.00 М/С = 36.00 КМ/Ч", "1e308"},
        ButtonCase{"rbtdlin", "btnKgtoGr", "1", "1.00 миль = 1.61 км", "1.2e308"},
        ButtonCase{"rbtdlin", "btnGrtoKg", "1.609", "1.61 км = 1.00 миль", nullptr}));

using FaultRate = FaultFixture;

// A rate beyond the double range is reported and never reaches USAN.dat; the next one does.
TEST_F(FaultRate, BeyondTheDoubleRangeIsReportedAndNotStored) {
    StartWithDefaults();
    Press(FrmTempConv->radTemp);
    FrmTempConv->edtUSA->clear();
    QTest::keyClicks(FrmTempConv->edtUSA, QStringLiteral("1e400"));
    Press(FrmTempConv->PRIMcurs);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(U8(messages_[0].text), FloatOverflow().what());
    EXPECT_EQ(Get(), kDefaults);
    EXPECT_TRUE(OutputLines().isEmpty());

    messages_.clear();
    FrmTempConv->edtUSA->setText(QStringLiteral("45"));
    Press(FrmTempConv->PRIMcurs);
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(ReadRate(), 45.0);
    FrmTempConv->edtTempData->setText(QStringLiteral("2"));
    Press(FrmTempConv->btnFtoC);
    EXPECT_EQ(OutputLines(), QStringList{QStringLiteral("2.00 $ = 90.00 руб.")});
}

// --- A long run of presses ----------------------------------------------------------------------

// The resident set size of this process, in bytes; -1 where the system does not say.
long long ResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmRSS:") {
            long long kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
    }
    return -1;
}

constexpr int kPresses = 100000;

// Under the address sanitizer freed blocks are held back for a while, so the resident set grows
// with everything ever allocated and says nothing about the memory still in use. Windows and the
// browser have no /proc to read it from.
#if defined(_WIN32) || defined(__EMSCRIPTEN__) || defined(__SANITIZE_ADDRESS__)
constexpr bool kResidentSetFollowsUse = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kResidentSetFollowsUse = false;
#else
constexpr bool kResidentSetFollowsUse = true;
#endif
#else
constexpr bool kResidentSetFollowsUse = true;
#endif

// Runs `step` kPresses times the way the event loop would: the events each step posts are handled
// every so often rather than piling up. Returns how far the resident set grew.
template <typename Step>
long long Growth(Step step) {
    constexpr int kEventsEvery = 1000;
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
    // Memory freed earlier would otherwise be reused unseen.
    ::malloc_trim(0);
#endif
    const long long before = ResidentBytes();
    for (int i = 1; i <= kPresses; ++i) {
        step();
        if (i % kEventsEvery == 0) {
            QCoreApplication::sendPostedEvents();
        }
    }
    return ResidentBytes() - before;
}

using FaultPresses = FaultFixture;

// The program's memory grows by what its output list needs for the lines and no more: measured
// against a bare text area like the list, given the same lines.
TEST_F(FaultPresses, HundredThousandPressesKeepEveryLineAndOnlyTheirMemory) {
    StartWithDefaults();
    Press(FrmTempConv->radTime);
    FrmTempConv->edtTempData->setText(QStringLiteral("1.5"));
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(!kResidentSetFollowsUse || ResidentBytes() > 0);
    const long long growth = Growth([] { FrmTempConv->TimeChastoMin->click(); });

    EXPECT_TRUE(messages_.empty());
    const QStringList lines = OutputLines();
    ASSERT_EQ(lines.size(), kPresses);
    EXPECT_EQ(lines.count(kHoursLine), kPresses);
    ExpectStillConverts();
    if (!kResidentSetFollowsUse) {
        GTEST_SKIP() << "every line is there; memory is not measured here";
    }

    QPlainTextEdit bare;
    bare.setReadOnly(true);
    bare.setLineWrapMode(QPlainTextEdit::NoWrap);
    bare.resize(FrmTempConv->memOutput->size());
    bare.show();
    const long long bareGrowth = Growth([&bare] { bare.appendPlainText(kHoursLine); });

    // The lines' text as the list holds it, in UTF-16.
    const long long textBytes = static_cast<long long>(kPresses) * (kHoursLine.size() + 1) * 2;
    constexpr long long kMegabyte = 1 << 20;
    EXPECT_LT(growth, bareGrowth + bareGrowth / 10 + 4 * kMegabyte)
        << "the program grew by " << growth / kMegabyte << " MB, the bare list by "
        << bareGrowth / kMegabyte << " MB";
    // Each line costs the list some hundreds of bytes of paragraph bookkeeping besides its text.
    EXPECT_LT(growth, 24 * textBytes)
        << "grew by " << growth / kMegabyte << " MB for " << textBytes / kMegabyte << " MB of text";
}

}  // namespace
}  // namespace vemo
