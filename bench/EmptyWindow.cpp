// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for start-up time and memory: a Qt Widgets program that only shows an empty
// window of the converter's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setObjectName(QStringLiteral("EmptyWindow"));
    window.setWindowTitle(QStringLiteral("Empty"));
    window.setFixedSize(792, 297);
#ifdef Q_OS_WASM
    // In the browser a plain window would fill the page; the converter's windows keep their size.
    window.setWindowFlags(Qt::Dialog);
#endif
    window.show();
    return QApplication::exec();
}
