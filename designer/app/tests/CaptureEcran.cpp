// Saves a capture of the whole X display to a PNG file: capture_ecran <file.png> [delay ms].
// Used to look at the designer running under a virtual display.
#include <QApplication>
#include <QImage>
#include <QTimer>
#include <cstdio>

#include "platform/ui/WindowHelpers.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: capture_ecran <file.png> [delay ms]\n");
        return 2;
    }
    QApplication application(argc, argv);
    const int attente = argc > 2 ? std::atoi(argv[2]) : 0;
    int resultat = 1;
    QTimer::singleShot(attente, [&] {
        const QImage image = ravlin::platform::captureScreen();
        resultat = !image.isNull() && image.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
        QApplication::quit();
    });
    application.exec();
    return resultat;
}
