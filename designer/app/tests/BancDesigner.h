#pragma once
#include <QApplication>
#include <QImage>
#include <cstdlib>
#include <string>

#include "DossierTemporaire.h"
#include "EtatGenerateur.h"

// One application object for every window test of the executable.
inline QApplication& testApp()
{
    static int argc = 1;
    static char name[] = "designer_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's input devices must not outlive it at exit.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// A language file whose text n is "E<n>" (English) or "F<n>" (French); text 3 of the French
// file carries an accented letter in Windows-1252.
inline std::string TextesLangue(char initiale)
{
    std::string textes;
    for (int n = 0; n <= 500; ++n) {
        if (initiale == 'F' && n == 3)
            textes += "T3=G\xE9n\xE9rateur\r\n";
        else
            textes += "T" + std::to_string(n) + "=" + initiale + std::to_string(n) + "\r\n";
    }
    return textes;
}

// Both language files, into the program folder.
inline void EcritLangues(const std::filesystem::path& dossier)
{
    ravlin::testkit::EcritOctets((dossier / "English.tra").string(), TextesLangue('E'));
    ravlin::testkit::EcritOctets((dossier / "French.tra").string(), TextesLangue('F'));
}

// Writes both language files into the program folder and loads the English one, as the splash
// does.
inline void ChargeLangues(EtatGenerateur& etat, const std::filesystem::path& dossier)
{
    EcritLangues(dossier);
    etat.DossierProgramme = dossier;
    etat.Texte.LitTextes(LitOctets((dossier / "English.tra").string()));
    etat.sLangue = "English";
}

// The interface texts "E<n>", without files.
inline void TextesEssai(EtatGenerateur& etat)
{
    etat.Texte.LitTextes(TextesLangue('E'));
}

// Small stand-ins for the terminal pictures, so that every model can be chosen.
inline void EcritImagesTerminaux(const std::filesystem::path& dossier)
{
    for (const char* nom : {"tK31.pfo", "tK42.pfo", "tK43.pfo", "K54.pfo", "TK5437.pfo", "TK65.pfo", "TK76.pfo",
                            "TK66.pfo", "Gorvath.pfo"}) {
        QImage image(24, 40, QImage::Format_RGB32);
        image.fill(Qt::darkGray);
        image.save(QString::fromStdString((dossier / nom).string()), "PNG");
    }
}

// A private settings folder for one test.
class ConfigTemporaire {
public:
    ConfigTemporaire()
    {
        ::setenv("XDG_CONFIG_HOME", dossier.chemin().c_str(), 1);
        ::unsetenv("RAVLIN_ECR_V5_MARKER");
    }
    ~ConfigTemporaire() { ::unsetenv("XDG_CONFIG_HOME"); }
    DossierTemporaire dossier;
};
