// SPDX-License-Identifier: GPL-3.0-or-later
// The converter's help picture, the output list's scroll bar and the background behind the
// choices on each of the six background colours, and the dot or mark of a chosen radio button or
// check box, checked in device pixels so that the checks hold at every screen scale and with any
// style (on Windows the system's, drawn by its theme).
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "converter/ConverterWindow.h"
#include "settings/SettingsWindow.h"
#include "tests/app/ProgramFixture.h"
#include "ui/Layout.h"

namespace vemo {
namespace {

struct ColourCase {
    const char *button;
    QColor colour;
};

class OnEveryColour : public ProgramFixture, public testing::WithParamInterface<ColourCase> {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        StartWithDefaults();
        SetChecked(frmNastroici->findChild<QRadioButton *>(QLatin1String(GetParam().button)), true);
    }
};

// Pixels of `colour`, or within `tolerance` of it in every channel.
int Count(const QImage &image, const QColor &colour, int tolerance = 0) {
    const auto near = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += near(c.red(), colour.red()) && near(c.green(), colour.green()) &&
                     near(c.blue(), colour.blue()) && near(c.alpha(), colour.alpha());
        }
    }
    return count;
}

TEST_P(OnEveryColour, HelpPictureLetsTheWindowColourShowAroundIt) {
    const QImage image = FrmTempConv->Image1->grab().toImage();
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    for (const QPoint corner : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom),
                                QPoint(right, bottom), QPoint(right / 2, 0)}) {
        EXPECT_EQ(image.pixelColor(corner).name().toStdString(),
                  GetParam().colour.name().toStdString())
            << "at " << corner.x() << ", " << corner.y();
    }
    // The drawing itself is there: a yellow "V3" and a white arrow, each a solid area.
    const int minimum = image.width() * image.height() / 40;
    EXPECT_GE(Count(image, colour::kYellow), minimum);
    EXPECT_GE(Count(image, QColor(Qt::white)), minimum);
}

// Relative luminance and contrast ratio as accessibility guidelines define them.
qreal Luminance(const QColor &c) {
    const auto linear = [](qreal v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

qreal Contrast(qreal a, qreal b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TEST_P(OnEveryColour, OutputScrollBarArrowsStandOutFromTheirButtons) {
    QPlainTextEdit *output = FrmTempConv->memOutput;
    for (int i = 0; i < 40; ++i) {
        output->appendPlainText(QStringLiteral("100.00°C = 212.00°F"));
    }
    output->verticalScrollBar()->setValue(output->verticalScrollBar()->maximum() / 2);
    QScrollBar *bar = output->verticalScrollBar();
    ASSERT_TRUE(bar->isEnabled());
    EXPECT_EQ(output->palette().color(QPalette::Text), colour::kYellow);

    const QImage image = bar->grab().toImage();
    const qreal scale = image.devicePixelRatio();
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.subControls = QStyle::SC_All;
    for (const QStyle::SubControl arrow :
         {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine}) {
        SCOPED_TRACE(arrow == QStyle::SC_ScrollBarSubLine ? "up arrow" : "down arrow");
        // The middle of the arrow's button, in device pixels: the arrow on the button's face,
        // without the frame around it.
        const QRectF button =
            bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, arrow, bar);
        const QRectF middle(button.center() - QPointF(button.width(), button.height()) / 4,
                            button.size() / 2);
        const QRect area = QRectF(middle.topLeft() * scale, middle.size() * scale)
                               .toAlignedRect()
                               .intersected(image.rect());
        ASSERT_FALSE(area.isEmpty());
        // Most of the button is its face; the arrow is what differs from it the most.
        std::vector<qreal> lightness;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                lightness.push_back(Luminance(image.pixelColor(x, y)));
            }
        }
        std::nth_element(lightness.begin(), lightness.begin() + lightness.size() / 2,
                         lightness.end());
        const qreal face = lightness[lightness.size() / 2];
        qreal arrowContrast = 1;
        for (const qreal l : lightness) {
            arrowContrast = std::max(arrowContrast, Contrast(l, face));
        }
        EXPECT_GE(arrowContrast, 3.0);
    }
}

// A control as the user sees it: the window drawn with everything in it, cut to the control.
QImage AsShown(const QWidget *control) {
    QWidget *window = control->window();
    return window->grab(QRect(control->mapTo(window, QPoint()), control->size())).toImage();
}

// Within a shade: a style may tint a panel imperceptibly (Fusion's group boxes are two levels
// darker than the window).
constexpr int kShade = 3;

// The window's colours hold wherever the style draws a control: behind each radio button
// and check box (where, on Windows, the system's theme draws the indicator) and in the output
// list. The settings window's colour buttons keep their own silver.
TEST_P(OnEveryColour, TheWindowColourShowsBehindChoicesAndInTheOutputList) {
    frmNastroici->show();
    const QColor windowColour = GetParam().colour;
    struct Choice {
        QWidget *window;
        const char *name;
        QColor background;
    };
    std::vector<Choice> choices;
    for (const char *mode : {"radTemp", "radTime", "radMassa", "rbtTemp", "rbtCon", "rbtdlin"}) {
        choices.push_back({FrmTempConv, mode, windowColour});
    }
    for (const char *option : {"rus", "eng", "Yesokr", "Nookr"}) {
        choices.push_back({frmNastroici, option, windowColour});
    }
    for (const char *button : {"rbtZel", "RbtSin", "RbtRoz", "RbtOL", "RbtSer", "black"}) {
        choices.push_back({frmNastroici, button, colour::kSilver});
    }
    for (const Choice &choice : choices) {
        const QImage image = AsShown(choice.window->findChild<QWidget *>(choice.name));
        // The indicator and the caption take less than half of the control; the rest is what
        // it stands on.
        EXPECT_GT(Count(image, choice.background, kShade), image.width() * image.height() / 2)
            << choice.name << " does not show " << choice.background.name().toStdString();
    }

    const QImage list = AsShown(FrmTempConv->memOutput->viewport());
    EXPECT_EQ(Count(list, windowColour), list.width() * list.height()) << "the empty output list";
}

// Every radio button and check box with the colour of its caption.
struct ChoiceLook {
    const char *window;
    const char *name;
    QColor caption;
};

const ChoiceLook kChoiceLooks[] = {
    {"FrmTempConv", "radTemp", colour::kYellow},  {"FrmTempConv", "radTime", colour::kYellow},
    {"FrmTempConv", "radMassa", colour::kYellow}, {"FrmTempConv", "rbtTemp", colour::kYellow},
    {"FrmTempConv", "rbtCon", colour::kYellow},   {"FrmTempConv", "rbtdlin", colour::kYellow},
    {"frmNastroici", "rbtZel", colour::kGreen},   {"frmNastroici", "RbtSin", colour::kNavy},
    {"frmNastroici", "RbtRoz", colour::kTeal},    {"frmNastroici", "RbtOL", colour::kOlive},
    {"frmNastroici", "RbtSer", colour::kGrey},    {"frmNastroici", "black", colour::kBlack},
    {"frmNastroici", "rus", colour::kAqua},       {"frmNastroici", "eng", colour::kAqua},
    {"frmNastroici", "Yesokr", colour::kAqua},    {"frmNastroici", "Nookr", colour::kAqua},
};

// The same control unchecked and checked, as shown, with nothing run and no other button touched.
std::pair<QImage, QImage> UncheckedAndChecked(QAbstractButton *button) {
    const QSignalBlocker blocker(button);
    const bool wasChecked = button->isChecked();
    const bool exclusive = button->autoExclusive();
    button->setAutoExclusive(false);
    button->setChecked(false);
    const QImage off = AsShown(button);
    button->setChecked(true);
    const QImage on = AsShown(button);
    button->setChecked(wasChecked);
    button->setAutoExclusive(exclusive);
    return {off, on};
}

// The chosen mode, colour, language or option must be plain to see: the dot or mark that checking
// adds to the indicator stands out from the indicator's face at 3 : 1 or more (the usual floor
// for a control's state), not drawn in the caption's colour, which is light on the white face.
// The caption keeps its own colour.
class Choices : public ProgramFixture {};

TEST_F(Choices, ShowTheirStateDarkOnTheirWhiteAndKeepTheirCaptionColour) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows draws the controls' state with its own theme, which the program keeps";
#endif
    StartWithDefaults();
    frmNastroici->show();
    for (const ChoiceLook &choice : kChoiceLooks) {
        SCOPED_TRACE(choice.name);
        auto *button =
            WindowNamed(choice.window)->findChild<QAbstractButton *>(QLatin1String(choice.name));
        ASSERT_TRUE(button);
        const auto [off, on] = UncheckedAndChecked(button);
        ASSERT_EQ(off.size(), on.size());

        QStyleOptionButton option;
        option.initFrom(button);
        const bool radio = qobject_cast<QRadioButton *>(button) != nullptr;
        const QRect indicator = button->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option,
            button);
        const qreal scale = on.devicePixelRatio();
        const QRect area =
            QRectF(QPointF(indicator.topLeft()) * scale, QSizeF(indicator.size()) * scale)
                .toAlignedRect()
                .intersected(on.rect());
        ASSERT_FALSE(area.isEmpty());
        int changed = 0;
        int plain = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor before = off.pixelColor(x, y);
                const QColor after = on.pixelColor(x, y);
                if (before == after) {
                    continue;
                }
                ++changed;
                plain += Contrast(Luminance(before), Luminance(after)) >= 3.0;
            }
        }
        // A solid dot or mark, not a few edge pixels: a tenth of the indicator's area.
        EXPECT_GT(changed, 0) << "checking draws nothing";
        EXPECT_GE(plain, area.width() * area.height() / 10)
            << plain << " of " << changed << " changed pixels stand out";

        // The caption is drawn in its colour: its strokes hold pixels of it, within the shades of
        // a small font's smoothing.
        const QImage caption =
            on.copy(QRect(area.right() + 1, 0, on.width() - area.right() - 1, on.height()));
        EXPECT_GE(Count(caption, choice.caption, 32), 20)
            << "no caption in " << choice.caption.name().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Six, OnEveryColour,
    testing::Values(ColourCase{"rbtZel", {0, 128, 0}}, ColourCase{"RbtSin", {0, 0, 128}},
                    ColourCase{"RbtRoz", {0, 128, 128}}, ColourCase{"RbtOL", {128, 128, 0}},
                    ColourCase{"RbtSer", {128, 128, 128}}, ColourCase{"black", {0, 0, 0}}),
    [](const testing::TestParamInfo<ColourCase> &info) { return std::string(info.param.button); });

}  // namespace
}  // namespace vemo
