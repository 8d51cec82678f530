// SPDX-License-Identifier: GPL-3.0-or-later
// The help window.
#include "help/HelpWindow.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTextCursor>

#include "core/IoError.h"
#include "core/TextFile.h"
#include "ui/LanguageTexts.h"
#include "ui/Layout.h"

namespace vemo {
namespace {

constexpr int kClientWidth = 515;
constexpr int kClientHeight = 339;
constexpr QPoint kPosition{424, 420};
constexpr QRect kTextArea{8, 40, 497, 265};

constexpr int kLinesPerBlock = 32;

constexpr const char *kHelpFile = "ReadMe.vemo";
constexpr const char *kHistoryFile = "L2r3.vemo";

using namespace colour;

const Look kRadioLook = {.text = kYellow, .px = 13, .family = "Arial", .italic = true};

const ControlRow kLayout[] = {
    {"RPom", Kind::Radio, 112, 8, 113, 25, kRadioLook},
    {"Rist", Kind::Radio, 272, 8, 153, 25, kRadioLook},
    {"ok1", Kind::Button, 432, 312, 73, 25},
};

// The fixed texts a language switch sets; the OK button keeps its caption.
const FixedText kTexts[] = {
    {nullptr, "Помощь", "Help"},
    {"RPom", "Помощь", "Help"},
    {"Rist", "История", "History"},
};

}  // namespace

void HelpWindow::Build() {
    setObjectName(QStringLiteral("frmPom"));
    setWindowTitle(QStringLiteral("Помощь"));
    SetUpWindow(TitleBar::SystemMenuAndMinimise, kClientWidth, kClientHeight,
                {"MS Sans Serif", 11});
    BuildControls(this, kLayout);

    // The text keeps the system's text colours, not the window's background.
    textwqw = new QPlainTextEdit(this);
    textwqw->setObjectName(QStringLiteral("textwqw"));
    textwqw->setGeometry(kTextArea);
    textwqw->setReadOnly(true);
    textwqw->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    textwqw->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    textwqw->setUndoRedoEnabled(false);
    textwqw->viewport()->setCursor(Qt::ArrowCursor);

    RPom = Control<QRadioButton>(this, "RPom");
    Rist = Control<QRadioButton>(this, "Rist");
    ok1 = Control<QPushButton>(this, "ok1");
    // "ОК" in Cyrillic letters, in both languages.
    ok1->setText(QStringLiteral("ОК"));
    setTabOrder(RPom, Rist);
    setTabOrder(Rist, textwqw);
    setTabOrder(textwqw, ok1);
    // Screen readers name the text after what it shows: the help or the history.
    NameAfter(textwqw, {RPom, Rist});

    // Checked before the handlers are bound, so building runs none of them.
    RPom->setChecked(true);
    OnClick(RPom, [this] { RPomClick(); });
    OnClick(Rist, [this] { RistClick(); });
    OnClick(ok1, [this] { ok1Click(); });
    move(kPosition);
}

void HelpWindow::ApplyFixedTexts(Language language) {
    ApplyTexts(this, kTexts, language);
}

// Checking the help button while the history shows runs RPomClick, which comes back here and
// shows the help text; the steps below then show it afresh, so it appears once. When that first
// read ended in a box, they wait for it.
void HelpWindow::ShowHelp() {
    SetChecked(RPom, true);
    AfterMessages([this] {
        ClearText();
        ShowAndFocus();
        AppendFile(kHelpFile);
    });
}

void HelpWindow::RPomClick() {
    ShowHelp();
}

void HelpWindow::RistClick() {
    ClearText();
    AppendFile(kHistoryFile);
}

void HelpWindow::ok1Click() {
    Navigate().BackFromHelp();
}

void HelpWindow::ClearText() {
    textwqw->clear();
    lineCount_ = 0;
}

void HelpWindow::AppendFile(const char *fileName) {
    try {
        AppendLines(fileName);
    } catch (const IoError &) {
        ShowMessage(
            {QStringLiteral("файл %1, повреждён или отсутствует").arg(QLatin1String(fileName)),
             QStringLiteral("Ошибка ввода-вывода"), MessageIcon::Error});
    }
}

// Every line is a line of its own, an empty first line included. The lines are gathered and
// handed to the text area in one piece, so it lays the text out once; lines read before a failure
// are handed over all the same. Within a group of kLinesPerBlock lines the lines are held apart by
// line separators rather than paragraph breaks: the text area then keeps a fraction of the
// paragraphs, which is what makes a file of many megabytes quick to show, while its plain text
// and what is copied from it still give one line per line of the file.
void HelpWindow::AppendLines(const char *fileName) {
    const int before = lineCount_;
    QString text;
    const auto finish = qScopeGuard([this, &text, before] {
        if (lineCount_ == before) {
            return;
        }
        if (before == 0) {
            textwqw->setPlainText(text);
        } else {
            QTextCursor end(textwqw->document());
            end.movePosition(QTextCursor::End);
            end.insertText(QLatin1Char('\n') + text);
        }
    });
    ReadTextLines(fileName, [this, &text, before](const QString &line) {
        const int index = lineCount_ - before;
        if (index > 0) {
            text += index % kLinesPerBlock == 0 ? QChar(u'\n') : QChar(QChar::LineSeparator);
        }
        text += line;
        ++lineCount_;
    });
}

}  // namespace vemo
