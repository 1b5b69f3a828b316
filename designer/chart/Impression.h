#pragma once
#include <QDateTime>
#include <QImage>
#include <QLocale>
#include <QString>
#include <memory>
#include <string>
#include <vector>

class QPrinter;

namespace ravlin::platform {
class Dialogs;
}

// The designer's printouts: the document as text, the chart under its header, a picture of the
// designer's windows. Each makes one print job; a failure is returned as a message.
class Impression {
public:
    explicit Impression(ravlin::platform::Dialogs& dialogues) : dialogues_(dialogues) {}

    // The print dialog on the system's printer, or on a PDF file of its own, named after the
    // document and the time, where there is none; null when cancelled.
    std::unique_ptr<QPrinter> ChoisirImprimante(const std::string& document, const QDateTime& moment);

    // Each returns "" when printed, else the file or printer that could not be printed to.
    static QString ImprimerDocumentTexte(QPrinter& imprimante, const std::vector<std::string>& lignes);
    static QString ImprimerGraphe(QPrinter& imprimante, const std::vector<std::string>& entete, const QImage& graphe);
    static QString ImprimerCopieEcran(QPrinter& imprimante, const QImage& copie);

    // The screen as the designer's own visible windows cover it, without the clipboard.
    static QImage CopieEcran();

    // The time as the system writes it, hours to seconds, without the time zone that the long
    // format carries.
    static QString Heure(const QTime& heure, const QLocale& langue = QLocale::system());
    // The conventions of dates and times in a printout: the system's where it speaks the
    // interface language, else that language's own.
    static QLocale Langue(const std::string& sLangue);

private:
    ravlin::platform::Dialogs& dialogues_;
};
