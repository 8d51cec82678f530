// SPDX-License-Identifier: GPL-3.0-or-later
// The click rule, the default exception display and the message seam, on bare widgets; the style.
#include "ui/Toolkit.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace vemo {
namespace {

class ClickRule : public testing::Test {
protected:
    void SetUp() override {
        previous_ = SetMessageSink([this](const Message &m) { messages_.push_back(m); });
        a_ = new QRadioButton(QStringLiteral("a"), &window_);
        b_ = new QRadioButton(QStringLiteral("b"), &window_);
        box_ = new QCheckBox(QStringLiteral("box"), &window_);
        b_->move(0, 30);
        box_->move(0, 60);
        OnClick(a_, [this] { ++runsA_; });
        OnClick(b_, [this] { ++runsB_; });
        OnClick(box_, [this] {
            ++runsBox_;
            if (throwFromBox_) {
                throw std::runtime_error("box failed");
            }
        });
        window_.show();
    }
    void TearDown() override { SetMessageSink(previous_); }

    QWidget window_;
    QRadioButton *a_ = nullptr;
    QRadioButton *b_ = nullptr;
    QCheckBox *box_ = nullptr;
    int runsA_ = 0, runsB_ = 0, runsBox_ = 0;
    bool throwFromBox_ = false;
    std::vector<Message> messages_;
    MessageSink previous_;
};

TEST_F(ClickRule, ProgramCheckRunsTheHandlerOnceAndOnlyOnChange) {
    SetChecked(a_, true);
    EXPECT_EQ(runsA_, 1);
    SetChecked(a_, true);  // already checked: nothing runs
    EXPECT_EQ(runsA_, 1);
    SetChecked(b_, true);  // a is unchecked on the way, without running its handler
    EXPECT_TRUE(b_->isChecked());
    EXPECT_FALSE(a_->isChecked());
    EXPECT_EQ(runsA_, 1);
    EXPECT_EQ(runsB_, 1);
}

TEST_F(ClickRule, UserClicksRunHandlersOnlyWhenARadioBecomesChecked) {
    QTest::mouseClick(a_, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(a_, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(runsA_, 1);
    QTest::mouseClick(b_, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(runsA_, 1);
    EXPECT_EQ(runsB_, 1);
}

TEST_F(ClickRule, CheckBoxRunsItsHandlerOnEveryChangeEitherWay) {
    SetChecked(box_, true);
    SetChecked(box_, false);
    SetChecked(box_, false);
    QTest::mouseClick(box_, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(runsBox_, 3);
    EXPECT_TRUE(box_->isChecked());
}

TEST_F(ClickRule, HandlerExceptionReachesTheProgramCodeThatChangedTheState) {
    throwFromBox_ = true;
    EXPECT_THROW(SetChecked(box_, true), std::runtime_error);
    EXPECT_TRUE(box_->isChecked());
    EXPECT_TRUE(messages_.empty());
}

TEST_F(ClickRule, HandlerExceptionFromAUserClickIsShownAndTheProgramGoesOn) {
    throwFromBox_ = true;
    QTest::mouseClick(box_, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("box failed"));
    EXPECT_EQ(messages_[0].icon, MessageIcon::Error);
    throwFromBox_ = false;
    QTest::mouseClick(box_, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(runsBox_, 2);
    EXPECT_EQ(messages_.size(), 1u);
}

TEST(Guarded, ShowsWhatEscapesAndStopsThere) {
    std::vector<Message> messages;
    const MessageSink previous = SetMessageSink([&](const Message &m) { messages.push_back(m); });
    bool after = false;
    Guarded([&] {
        throw std::overflow_error("too big");
        after = true;
    });
    SetMessageSink(previous);
    EXPECT_FALSE(after);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("too big"));
}

// The controls' look, as the program reports it (the test programs set it up as vemo3 does). On
// Windows: Qt's windowsvista style, which needs the style built into Qt, and the system's theme
// drawing with it, which needs a theme active (under wine, scripts/wine-prefix.sh).
TEST(PlatformStyle, IsTheDesktopsOwn) {
#ifdef _WIN32
    EXPECT_EQ(StyleReport().toStdString(), "windowsvista, system theme active");
#else
    EXPECT_EQ(StyleReport().toStdString(), "fusion");
#endif
}

}  // namespace
}  // namespace vemo
