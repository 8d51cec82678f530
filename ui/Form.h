// SPDX-License-Identifier: GPL-3.0-or-later
// A top-level window of the program: built from its layout once its reference is set, then its
// creation handler runs. Windows are shown and hidden, never destroyed before the program ends.
#pragma once

#include <QWidget>

#include <memory>
#include <utility>

#include "ui/LanguageTexts.h"
#include "ui/Navigation.h"
#include "ui/Toolkit.h"

namespace vemo {

class Form : public QWidget {
public:
    enum class TitleBar { SystemMenuAndMinimise, None };

    // `navigation` carries out the moves to other windows that the window asks for.
    explicit Form(Navigation &navigation);

    // Builds the controls from the window's fixed layout.
    virtual void Build() = 0;
    // The creation handler; runs right after Build, during start-up.
    virtual void FormCreate() {}

    // A language switch reaches every window in two rounds. First each window sets its fixed texts
    // in the new language; then, only when the language really changed, each relabels what
    // depends on its own state, such as the texts of a checked option.
    virtual void ApplyFixedTexts(Language /*language*/) {}
    virtual void LanguageSwitched(Language /*language*/) {}

    // Shows the window (restoring it when minimised), brings it up and gives it the focus.
    void ShowAndFocus();

protected:
    Navigation &Navigate() const { return navigation_; }

    // The window's default font: the font its controls take unless their row gives their own.
    struct DefaultFont {
        const char *family;
        int px;
        bool italic = false;
    };

    // Fixed single border, the given title-bar buttons, a fixed client area, the default font and
    // the green background.
    void SetUpWindow(TitleBar titleBar, int clientWidth, int clientHeight, DefaultFont font);

private:
    Navigation &navigation_;
};

// Creates a window the way start-up does: the reference is set as soon as the object exists,
// before the window is built and before its creation handler runs. An exception escaping the
// creation handler is shown by the default exception display; the window still counts as created.
// `arguments` go to the window's constructor.
template <typename T, typename... Arguments>
std::unique_ptr<T> CreateForm(T *&reference, Arguments &&...arguments) {
    auto form = std::make_unique<T>(std::forward<Arguments>(arguments)...);
    reference = form.get();
    form->Build();
    Guarded([&form] { form->FormCreate(); });
    return form;
}

}  // namespace vemo
