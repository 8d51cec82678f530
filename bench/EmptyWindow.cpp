// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for start-up time and memory: a Qt Widgets program that only shows an empty
// window of the converter's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Empty"));
    window.setFixedSize(792, 297);
    window.show();
    return QApplication::exec();
}
