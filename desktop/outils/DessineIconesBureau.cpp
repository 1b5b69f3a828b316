// Draws the desktop icons of the designer, the setup program and the uploader from the programs'
// own pictures. Run once by hand; the icons are kept in the tree:
//   QT_QPA_PLATFORM=offscreen dessine_icones_bureau <folder> <terminal picture>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <iostream>

#include "Intro.h"
#include "UploaderIcons.h"

namespace {

// A picture scaled into a transparent square, kept in proportion.
QImage carre(const QPixmap& source, int taille)
{
    QImage image(taille, taille, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const QPixmap p = source.scaled(taille, taille, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter g(&image);
    g.drawPixmap((taille - p.width()) / 2, (taille - p.height()) / 2, p);
    return image;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 3) {
        std::cerr << "usage: dessine_icones_bureau <folder> <terminal picture>\n";
        return 2;
    }
    const QString dossier = QString::fromLocal8Bit(argv[1]);
    const QPixmap terminal(QString::fromLocal8Bit(argv[2]));
    if (terminal.isNull()) {
        std::cerr << "dessine_icones_bureau: cannot read " << argv[2] << "\n";
        return 1;
    }
    const struct {
        const char* nom;
        QPixmap image;
    } icones[] = {{"ravlin-generator", ImageIntro()},
                  {"ravlin-setup", terminal},
                  {"ravlin-marup", UploaderIcons::pixmap(UploaderIcons::Program, 128)}};
    for (const auto& icone : icones)
        for (int taille : {48, 128}) {
            const QString chemin = QStringLiteral("%1/%2-%3.png").arg(dossier, icone.nom).arg(taille);
            if (!carre(icone.image, taille).save(chemin)) {
                std::cerr << "dessine_icones_bureau: cannot write " << chemin.toStdString() << "\n";
                return 1;
            }
        }
    return 0;
}
