/*
 * Prints the designer's printouts through a QPainter opened on a QPrinter chosen in the print
 * dialog. Each printing function begins one painter on the printer, draws, and turns a failed
 * begin or end into the name of the target through echec. The text helpers convert Windows-1252
 * lines and start new pages. Heure and Langue supply the time and the locale used in printed
 * headers.
 */
#include "Impression.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QTime>
#include <QWidget>
#include <filesystem>

#include "platform/ui/QtText.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Printing.h"

namespace {
QString texte(const std::string& cp1252) { return ravlin::platform::fromCp1252(cp1252); }

// Where the print could not go: the caller words the message in the interface language.
QString echec(QPrinter& imprimante)
{
    // An output file takes precedence over the printer name, so a PDF job reports its file; "-" is
    // returned when neither has a name.
    if (!imprimante.outputFileName().isEmpty())
        return imprimante.outputFileName();
    return imprimante.printerName().isEmpty() ? QStringLiteral("-") : imprimante.printerName();
}

// Lines one under the other from the top of the page, a new page when one is full.
int ecritLignes(QPainter& p, QPrinter& imprimante, const std::vector<std::string>& lignes, int y)
{
    // The metrics are bound to the printer, so line heights are in printer pixels, the same unit
    // as the paint rectangle.
    const QFontMetrics m(p.font(), &imprimante);
    const int hauteurPage = imprimante.pageLayout().paintRectPixels(imprimante.resolution()).height();
    for (const std::string& l : lignes) {
        // A page break comes before a line that would overflow, never at the top of a page (y >
        // 0), so a line taller than the page is still drawn instead of producing empty pages.
        if (y + m.height() > hauteurPage && y > 0) {
            imprimante.newPage();
            y = 0;
        }
        // drawText places text by its baseline, so the ascent is added to the line's top.
        p.drawText(0, y + m.ascent(), texte(l));
        y += m.height();
    }
    // The y under the last line on the current page, where a caller can continue drawing.
    return y;
}
}

std::unique_ptr<QPrinter> Impression::ChoisirImprimante(const std::string& document, const QDateTime& moment)
{
    const std::filesystem::path chemin(document);
    // The stem drops the folder and extension, so "plans/menu.gen" names the job "menu", followed
    // by the moment's date and time.
    const QString nom = document.empty() ? QStringLiteral("Generator") : QString::fromStdString(chemin.stem().string());
    auto imprimante =
        ravlin::platform::makeDefaultPrinter(nom + moment.toString(QStringLiteral("-yyyyMMdd-HHmmss")));
    // A cancelled dialog drops the printer, and the caller gets null.
    if (!dialogues_.printDialog(*imprimante))
        return nullptr;
    return imprimante;
}

QString Impression::ImprimerDocumentTexte(QPrinter& imprimante, const std::vector<std::string>& lignes)
{
    QPainter p;
    if (!p.begin(&imprimante))
        return echec(imprimante);
    QFont f = p.font();
    f.setPointSize(8);
    p.setFont(f);
    ecritLignes(p, imprimante, lignes, 0);
    // end() finishes the job, and its failure is reported in the same way as a failed begin.
    return p.end() ? QString() : echec(imprimante);
}

QString Impression::ImprimerGraphe(QPrinter& imprimante, const std::vector<std::string>& entete, const QImage& graphe)
{
    QPainter p;
    if (!p.begin(&imprimante))
        return echec(imprimante);
    QFont f(QStringLiteral("Times New Roman"));
    f.setStyleHint(QFont::Serif);
    f.setPointSize(12);
    p.setFont(f);
    // The header starts at the top of the page, and the chart is drawn at the y under it.
    const int y = ecritLignes(p, imprimante, entete, 0);
    // Width from the page's height and height from its width, as the chart was always printed.
    const QRect page = imprimante.pageLayout().paintRectPixels(imprimante.resolution());
    // The image is stretched to this rectangle whatever its own proportions: a 4800 x 6600 paint
    // area gives 4290 wide and 3120 tall.
    const QRectF cible(0, y, 0.65 * page.height(), 0.65 * page.width());
    p.drawImage(cible, graphe);
    return p.end() ? QString() : echec(imprimante);
}

QString Impression::ImprimerCopieEcran(QPrinter& imprimante, const QImage& copie)
{
    QPainter p;
    if (!p.begin(&imprimante))
        return echec(imprimante);
    // At its own size: the screen's pixels at the screen's resolution.
    const double echelle = imprimante.resolution() / (copie.dotsPerMeterX() > 0 ? copie.dotsPerMeterX() * 0.0254 : 96.0);
    p.drawImage(QRectF(0, 0, copie.width() * echelle, copie.height() * echelle), copie);
    return p.end() ? QString() : echec(imprimante);
}

QImage Impression::CopieEcran()
{
    QScreen* ecran = QGuiApplication::primaryScreen();
    // Without a primary screen, the picture is 1024 x 768.
    const QRect zone = ecran ? ecran->geometry() : QRect(0, 0, 1024, 768);
    QImage image(zone.size(), QImage::Format_RGB32);
    if (ecran) {
        // The screen's logical dpi is stored so that ImprimerCopieEcran can print the picture at
        // its own size.
        image.setDotsPerMeterX(qRound(ecran->logicalDotsPerInchX() / 0.0254));
        image.setDotsPerMeterY(qRound(ecran->logicalDotsPerInchY() / 0.0254));
    }
    image.fill(QColor(0, 128, 128));
    QPainter p(&image);
    // Each visible window that is not minimized is placed at its offset from the screen's origin,
    // and later windows in the list cover earlier ones.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->isMinimized())
            continue;
        p.drawPixmap(w->geometry().topLeft() - zone.topLeft(), w->grab());
    }
    return image;
}

QString Impression::Heure(const QTime& heure, const QLocale& langue)
{
    // Every 't' outside quoted text is dropped from the long format; quote characters themselves
    // are kept, so literal text stays quoted. For "HH:mm:ss t", trimming then leaves "HH:mm:ss".
    const QString modele = langue.timeFormat(QLocale::LongFormat);
    QString sansZone;
    bool cite = false;
    for (const QChar c : modele) {
        if (c == QLatin1Char('\''))
            cite = !cite;
        if (cite || c != QLatin1Char('t'))
            sansZone += c;
    }
    return langue.toString(heure, sansZone.trimmed());
}

QLocale Impression::Langue(const std::string& sLangue)
{
    // Any name other than "French" gives English.
    const QLocale::Language langue = sLangue == "French" ? QLocale::French : QLocale::English;
    // The system locale is kept when its language matches, which preserves its regional
    // conventions; otherwise the default locale of that language is used.
    if (QLocale::system().language() == langue)
        return QLocale::system();
    return QLocale(langue);
}
