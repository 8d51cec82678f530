// SPDX-License-Identifier: GPL-3.0-or-later
// The program's real message boxes, as a user meets them: the one on screen, and its OK pressed.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace vemo {

// The message box on screen, or none. There is never more than one.
inline QMessageBox *OpenBox() {
    QMessageBox *open = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(window); box && box->isVisible()) {
            if (open) {
                ADD_FAILURE() << "two boxes on screen";
            }
            open = box;
        }
    }
    return open;
}

// Presses OK on the box on screen with the mouse; false when there is none.
inline bool PressOk() {
    QMessageBox *box = OpenBox();
    if (!box) {
        return false;
    }
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    return true;
}

}  // namespace vemo
