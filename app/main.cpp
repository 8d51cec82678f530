// Program entry.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Vemo3.PRO.CL"));
    window.setFixedSize(792, 297);
    window.show();
    return app.exec();
}
