// SPDX-License-Identifier: GPL-3.0-or-later
// The converter's help picture, the output list's scroll bar and the background behind the
// choices on each of the six background colours, checked in device pixels so that the checks hold
// at every screen scale and with any style (on Windows the system's, drawn by its theme).
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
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

INSTANTIATE_TEST_SUITE_P(
    Six, OnEveryColour,
    testing::Values(ColourCase{"rbtZel", {0, 128, 0}}, ColourCase{"RbtSin", {0, 0, 128}},
                    ColourCase{"RbtRoz", {0, 128, 128}}, ColourCase{"RbtOL", {128, 128, 0}},
                    ColourCase{"RbtSer", {128, 128, 128}}, ColourCase{"black", {0, 0, 0}}),
    [](const testing::TestParamInfo<ColourCase> &info) { return std::string(info.param.button); });

}  // namespace
}  // namespace vemo
