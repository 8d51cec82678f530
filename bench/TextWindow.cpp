// SPDX-License-Identifier: GPL-3.0-or-later
// The second yardstick for start-up time and memory: the empty window of the converter's size with
// one line of text in it. Drawing text is what starts fontconfig, FreeType and HarfBuzz, so this is
// the floor for any Qt Widgets program that shows text.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Text"));
    window.setFixedSize(792, 297);
    QLabel line(QStringLiteral("100.00°C = 212.00°F"), &window);
    line.move(8, 8);
    window.show();
    return QApplication::exec();
}
