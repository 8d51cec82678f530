// SPDX-License-Identifier: GPL-3.0-or-later
// The click rule, the default exception display and the message seam, on bare widgets; the style.
#include "ui/Toolkit.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/ui/OpenBox.h"

namespace vemo {
namespace {

// Checks when click handlers run, where their exceptions go and how message boxes queue. ClickRule
// counts handler runs on bare widgets while code or the mouse changes their state, with a sink
// collecting messages in place of boxes. Boxes takes the sink away, so real boxes open, and closes
// them one by one while a log records what ran after each. The sink is global, so whoever replaces
// it puts the former one back. A last test checks which widget style is in use.
class ClickRule : public testing::Test {
protected:
    void SetUp() override {
        previous_ = SetMessageSink([this](const Message &m) { messages_.push_back(m); });
        // Radio buttons with the same parent exclude each other in Qt, so checking b_ unchecks a_.
        // The window owns all three widgets.
        a_ = new QRadioButton(QStringLiteral("a"), &window_);
        b_ = new QRadioButton(QStringLiteral("b"), &window_);
        box_ = new QCheckBox(QStringLiteral("box"), &window_);
        b_->move(0, 30);
        box_->move(0, 60);
        OnClick(a_, [this] { ++runsA_; });
        OnClick(b_, [this] { ++runsB_; });
        OnClick(box_, [this] {
            ++runsBox_;
            // Thrown after counting, so runsBox_ includes the runs that fail.
            if (throwFromBox_) {
                throw std::runtime_error("box failed");
            }
        });
        window_.show();
    }
    // The sink holds a pointer to this fixture and must not outlive it.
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
    // The point is given because a radio button takes clicks on its indicator and caption, which
    // the middle of a wide widget with a one-letter caption may miss.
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
    // No change, so no run: the count of 3 comes from checking, unchecking and the click below,
    // which checks the box again.
    SetChecked(box_, false);
    QTest::mouseClick(box_, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(runsBox_, 3);
    EXPECT_TRUE(box_->isChecked());
}

TEST_F(ClickRule, HandlerExceptionReachesTheProgramCodeThatChangedTheState) {
    throwFromBox_ = true;
    EXPECT_THROW(SetChecked(box_, true), std::runtime_error);
    // The exception does not undo the change: the box stays checked though its handler failed.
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
    // The handler is still connected after its failure: this click unchecks the box, runs it a
    // second time and adds no message.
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
    // Put back before the checks, since a failing ASSERT returns at once and would leave a sink
    // that refers to the dead local vector.
    SetMessageSink(previous);
    EXPECT_FALSE(after);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("too big"));
}

// Real boxes: none waits, and what follows each runs when it is closed, in the order a box that
// waited for its OK would give.
class Boxes : public testing::Test {
protected:
    // An empty sink means that real boxes are shown.
    void SetUp() override { previous_ = SetMessageSink({}); }
    void TearDown() override {
        // Boxes a test left open or waiting hold callbacks into this fixture, so they go first.
        DiscardMessages();
        SetMessageSink(previous_);
    }
    // Shows a box whose text is its name and which, when closed, logs its name and does `then`.
    void Show(const std::string &name, std::function<void()> then = {}) {
        ShowMessage({QString::fromStdString(name), QStringLiteral("caption"), MessageIcon::Error},
                    [this, name, then] {
                        log_.push_back(name);
                        if (then) {
                            then();
                        }
                    });
    }
    static std::string OpenText() {
        const QMessageBox *box = OpenBox();
        return box ? box->text().toStdString() : std::string("none");
    }
    std::vector<std::string> log_;
    MessageSink previous_;
};

TEST_F(Boxes, ReturnAtOnceAndWhatFollowsRunsWhenTheBoxIsClosed) {
    Show("a");
    const QMessageBox *box = OpenBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("caption"));
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_TRUE(MessagesPending());
    EXPECT_TRUE(log_.empty());
    ASSERT_TRUE(PressOk());
    EXPECT_EQ(log_, std::vector<std::string>{"a"});
    EXPECT_EQ(OpenText(), "none");
    EXPECT_FALSE(MessagesPending());
}

TEST_F(Boxes, HoldTheInputOfEveryOtherWindowWhileOpen) {
    QWidget window;
    auto *button = new QPushButton(QStringLiteral("press"), &window);
    int presses = 0;
    OnClick(button, [&presses] { ++presses; });
    window.show();
    // windowHandle() is null until the native window exists, so the clicks have to wait for it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // As the window system hands a click to the window, where Qt holds it back for the box.
    const auto click = [&window, button] {
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                          button->mapTo(&window, button->rect().center()));
    };
    Show("a");
    click();
    EXPECT_EQ(presses, 0);
    ASSERT_TRUE(PressOk());
    click();
    EXPECT_EQ(presses, 1);
}

TEST_F(Boxes, ShowOneAtATimeWhatFollowsABoxBeforeWhatWaitedAlready) {
    // Closing "a" runs its follow-up, which asks for "a2" while "b" and the work are already
    // waiting. "a2" still comes next, as it would if "a" had blocked until its OK. Each step lists
    // the open box and the log before its OK is pressed.
    Show("a", [this] { Show("a2"); });
    Show("b");
    AfterMessages([this] { log_.push_back("work"); });
    const std::pair<const char *, std::vector<std::string>> steps[] = {
        {"a", {}},
        {"a2", {"a"}},
        {"b", {"a", "a2"}},
        {"none", {"a", "a2", "b", "work"}},
    };
    for (const auto &[open, log] : steps) {
        SCOPED_TRACE(open);
        EXPECT_EQ(OpenText(), open);
        EXPECT_EQ(log_, log);
        PressOk();
    }
}

TEST_F(Boxes, WorkThatFollowsABoxAndFailsIsShownInItsTurn) {
    // The failure becomes a box of its own ahead of the waiting work, which runs once that box is
    // closed too.
    Show("a", [] { throw std::overflow_error("too big"); });
    AfterMessages([this] { log_.push_back("work"); });
    ASSERT_TRUE(PressOk());
    EXPECT_EQ(OpenText(), "too big");
    EXPECT_EQ(log_, std::vector<std::string>{"a"});
    ASSERT_TRUE(PressOk());
    EXPECT_EQ(log_, (std::vector<std::string>{"a", "work"}));
}

TEST_F(Boxes, WithNoBoxWorkRunsAtOnceAndItsExceptionReachesTheCaller) {
    AfterMessages([this] { log_.push_back("work"); });
    EXPECT_EQ(log_, std::vector<std::string>{"work"});
    EXPECT_THROW(AfterMessages([] { throw std::overflow_error("too big"); }), std::overflow_error);
    EXPECT_EQ(OpenText(), "none");
}

TEST_F(Boxes, ASinkAnswersAtOnce) {
    std::vector<Message> messages;
    SetMessageSink([&messages](const Message &m) { messages.push_back(m); });
    Show("a");
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(log_, std::vector<std::string>{"a"});
    // With a sink the follow-up runs inside ShowMessage, so its exception reaches the caller
    // instead of becoming another message.
    EXPECT_THROW(ShowMessage({}, [] { throw std::overflow_error("too big"); }),
                 std::overflow_error);
    EXPECT_EQ(OpenText(), "none");
}

TEST_F(Boxes, DiscardedBoxesCloseAndWhatFollowsThemNeverRuns) {
    Show("a");
    Show("b");
    // Drops both the open box and the waiting one. The queue stays usable, as "c" shows.
    DiscardMessages();
    EXPECT_EQ(OpenText(), "none");
    EXPECT_FALSE(MessagesPending());
    Show("c");
    ASSERT_TRUE(PressOk());
    EXPECT_EQ(log_, std::vector<std::string>{"c"});
}

// The controls' look, as the program reports it (the test programs set it up as vemo3 does). On
// Windows: Qt's windowsvista style, which needs the style built into Qt, and the system's theme
// drawing with it, which needs a theme active (under wine, scripts/wine-prefix.sh).
TEST(PlatformStyle, IsTheDesktopsOwn) {
#ifdef _WIN32
    EXPECT_EQ(StyleReport().toStdString(), "windowsvista, system theme active");
#else
    // Elsewhere the report is the style's name alone, with nothing about a theme.
    EXPECT_EQ(StyleReport().toStdString(), "fusion");
#endif
}

}  // namespace
}  // namespace vemo
