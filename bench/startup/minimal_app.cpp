// The yardstick of the start-up benchmark: a widget application that starts,
// runs its event loop once and quits, on the same platform as the program.
#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QTimer::singleShot(0, &application, &QCoreApplication::quit);
    return QApplication::exec();
}
