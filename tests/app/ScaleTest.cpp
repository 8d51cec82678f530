// SPDX-License-Identifier: GPL-3.0-or-later
// The four windows on a scaled desktop. ctest runs this program once per screen scale
// (QT_SCALE_FACTOR 1, 1.25, 1.5 and 2): at every scale each control keeps the logical geometry it
// has at scale 1, a grab holds the logical size times the scale in device pixels, every caption
// fits its control in the fonts as drawn at that scale, and radio and check indicators are square.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "about/AboutWindow.h"
#include "converter/ConverterWindow.h"
#include "core/SettingsFile.h"
#include "help/HelpWindow.h"
#include "settings/SettingsWindow.h"
#include "tests/app/ProgramFixture.h"
#include "ui/Layout.h"

namespace vemo {
namespace {

// The scale this process runs at, as asked for: not as the windows report it, so that a program
// that turned scaling off would fail here.
qreal RequestedScale() {
    bool ok = false;
    const qreal scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok ? scale : 1.0;
}

std::vector<QWidget *> Windows() {
    return {FrmTempConv, frmSubform, frmPom, frmNastroici};
}

// The controls of a window that the window draws itself (menus are windows of their own).
std::vector<QWidget *> Controls(const QWidget *window) {
    std::vector<QWidget *> controls;
    for (QWidget *control : window->findChildren<QWidget *>()) {
        if (!control->isWindow() && !control->objectName().isEmpty()) {
            controls.push_back(control);
        }
    }
    return controls;
}

// A caption as drawn: "&" marks the accelerator letter, "&&" is a "&".
QString Drawn(const QString &caption) {
    QString text;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && ++i == caption.size()) {
            break;
        }
        text += caption[i];
    }
    return text;
}

// The width a text takes in logical pixels when drawn at `scale`: the font at its device size
// (fractional sizes included), measured there and brought back to logical pixels.
qreal TextWidth(const QFont &font, const QString &text, qreal scale) {
    constexpr qreal kPointsPerInch = 72.0;
    constexpr qreal kLogicalDpi = 96.0;
    constexpr int kDotsPerMetreAt96Dpi = 3780;
    const qreal pixels =
        font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * kLogicalDpi / kPointsPerInch;
    QFont device(font);
    device.setPointSizeF(pixels * scale * kPointsPerInch / kLogicalDpi);
    QImage surface(1, 1, QImage::Format_RGB32);
    surface.setDotsPerMeterX(kDotsPerMetreAt96Dpi);
    surface.setDotsPerMeterY(kDotsPerMetreAt96Dpi);
    return QFontMetricsF(device, &surface).horizontalAdvance(text) / scale;
}

// A control's caption and how wide the room for it is, in logical pixels; none for a
// control without a fixed caption area.
struct CaptionRoom {
    QString caption;
    qreal width = 0;
};

std::optional<CaptionRoom> RoomFor(QWidget *control) {
    QStyle *style = control->style();
    if (auto *radio = qobject_cast<QRadioButton *>(control)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        option.text = radio->text();
        const QRect room = style->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
        return CaptionRoom{radio->text(), qreal(room.width())};
    }
    if (auto *check = qobject_cast<QCheckBox *>(control)) {
        QStyleOptionButton option;
        option.initFrom(check);
        option.text = check->text();
        const QRect room = style->subElementRect(QStyle::SE_CheckBoxContents, &option, check);
        return CaptionRoom{check->text(), qreal(room.width())};
    }
    if (auto *button = qobject_cast<QPushButton *>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect room = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        return CaptionRoom{button->text(), qreal(room.width())};
    }
    if (auto *group = qobject_cast<QGroupBox *>(control)) {
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect label =
            style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        return CaptionRoom{group->title(), qreal(group->width() - label.left())};
    }
    return std::nullopt;
}

// The program after start in Russian with default settings, all four windows on screen.
class Scaled : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        CreateDefaults();
        Start();
        for (QWidget *window : Windows()) {
            window->show();
        }
    }

    // Runs `check` in each state that changes captions or label sizes: each language with no
    // mode and with each of the six modes.
    template <typename Check>
    void InEveryState(const Check &check) {
        QRadioButton *const modes[] = {FrmTempConv->radTemp,  FrmTempConv->radTime,
                                       FrmTempConv->radMassa, FrmTempConv->rbtTemp,
                                       FrmTempConv->rbtCon,   FrmTempConv->rbtdlin};
        check(QStringLiteral("Russian"));
        for (QRadioButton *language : {frmNastroici->rus, frmNastroici->eng}) {
            SetChecked(language, true);
            for (QRadioButton *mode : modes) {
                SetChecked(mode, true);
                check(language->objectName() + u'/' + mode->objectName());
            }
        }
    }
};

TEST_F(Scaled, ControlsKeepTheirLogicalGeometryAtEveryScale) {
    QStringList lines;
    InEveryState([&lines](const QString &state) {
        for (const QWidget *window : Windows()) {
            lines << QStringLiteral("%1 %2 %3x%4")
                         .arg(state, window->objectName())
                         .arg(window->width())
                         .arg(window->height());
            for (const QWidget *control : Controls(window)) {
                const QRect place = control->geometry();
                lines << QStringLiteral("%1 %2/%3 %4,%5 %6x%7")
                             .arg(state, window->objectName(), control->objectName())
                             .arg(place.x())
                             .arg(place.y())
                             .arg(place.width())
                             .arg(place.height());
            }
        }
    });

    // The run at scale 1 records the reference; the others compare with it.
    QFile reference(qEnvironmentVariable("VEMO_SCALE_REFERENCE"));
    ASSERT_FALSE(reference.fileName().isEmpty()) << "VEMO_SCALE_REFERENCE names no file";
    if (RequestedScale() == 1.0) {
        ASSERT_TRUE(reference.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
        reference.write(lines.join(u'\n').toUtf8());
        return;
    }
    ASSERT_TRUE(reference.open(QIODevice::ReadOnly | QIODevice::Text))
        << "run the scale-1 test first";
    const QStringList atOne = QString::fromUtf8(reference.readAll()).split(u'\n');
    ASSERT_EQ(lines.size(), atOne.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].toStdString(), atOne[i].toStdString());
    }
}

TEST_F(Scaled, GrabsHoldTheLogicalSizeTimesTheScale) {
    const qreal scale = RequestedScale();
    std::vector<QWidget *> widgets = Windows();
    widgets.push_back(FrmTempConv->Image1);
    for (QWidget *widget : widgets) {
        SCOPED_TRACE(widget->objectName().toStdString());
        const QPixmap grab = widget->grab();
        EXPECT_DOUBLE_EQ(grab.devicePixelRatio(), scale);
        EXPECT_EQ(grab.size(), widget->size() * scale);
        EXPECT_EQ(grab.deviceIndependentSize().toSize(), widget->size());
    }
}

TEST_F(Scaled, WindowIconIsNeverEnlarged) {
    const qreal scale = RequestedScale();
    const QIcon icon = QApplication::windowIcon();
    const QList<QSize> stored = icon.availableSizes();
    for (const int logical : {16, 32}) {
        SCOPED_TRACE(logical);
        const QSize device = QSize(logical, logical) * scale;
        EXPECT_TRUE(std::any_of(stored.cbegin(), stored.cend(), [device](const QSize &size) {
            return size.width() >= device.width() && size.height() >= device.height();
        }));
        EXPECT_EQ(icon.pixmap(QSize(logical, logical), scale).size(), device);
    }
}

TEST_F(Scaled, EveryCaptionFitsItsControl) {
    const qreal scale = RequestedScale();
    InEveryState([&](const QString &state) {
        for (const QWidget *window : Windows()) {
            for (QWidget *control : Controls(window)) {
                const std::optional<CaptionRoom> room = RoomFor(control);
                if (!room || room->caption.isEmpty()) {
                    continue;
                }
                const QString text = Drawn(room->caption);
                EXPECT_LE(TextWidth(control->font(), text, scale), room->width)
                    << state.toStdString() << ": " << window->objectName().toStdString() << '/'
                    << control->objectName().toStdString() << " \"" << text.toStdString()
                    << "\" is cut off";
            }
        }
    });
}

// The bounding box, in device pixels, of what differs from the background inside `area`.
QRect InkWithin(const QImage &image, const QRect &area, const QColor &background) {
    constexpr int kTolerance = 24;
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - background.red()) > kTolerance ||
                std::abs(c.green() - background.green()) > kTolerance ||
                std::abs(c.blue() - background.blue()) > kTolerance) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

TEST_F(Scaled, RadioAndCheckIndicatorsAreSquare) {
    const qreal scale = RequestedScale();
    for (const QWidget *window : Windows()) {
        for (QWidget *control : Controls(window)) {
            auto *button = qobject_cast<QAbstractButton *>(control);
            if (!button || !button->isCheckable()) {
                continue;
            }
            SCOPED_TRACE((window->objectName() + u'/' + button->objectName()).toStdString());
            QStyleOptionButton option;
            option.initFrom(button);
            const QStyle::SubElement element = qobject_cast<QRadioButton *>(button)
                                                   ? QStyle::SE_RadioButtonIndicator
                                                   : QStyle::SE_CheckBoxIndicator;
            const QRect indicator = button->style()->subElementRect(element, &option, button);
            EXPECT_EQ(indicator.width(), indicator.height());

            // As drawn: the indicator's ink, in device pixels, is as wide as it is tall.
            const QImage image = button->grab().toImage();
            const QRect area =
                QRectF(QRectF(indicator).topLeft() * scale, QRectF(indicator).size() * scale)
                    .toAlignedRect()
                    .adjusted(-1, -1, 1, 1)
                    .intersected(image.rect());
            const QColor background = image.pixelColor(area.topLeft());
            const QRect ink = InkWithin(image, area, background);
            ASSERT_FALSE(ink.isEmpty());
            EXPECT_LE(std::abs(ink.width() - ink.height()), 1)
                << ink.width() << " x " << ink.height() << " device pixels";
            EXPECT_GE(ink.height(), std::floor(indicator.height() * scale) - 2);
        }
    }
}

}  // namespace
}  // namespace vemo
