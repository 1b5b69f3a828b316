/*
 * Reads the 2.4 GHz demo's port from a text value, and runs a demo window around a control that a
 * factory makes inside the Qt application's lifetime.
 */
#include "ProgrammeDemo.h"

#include <QApplication>
#include <charconv>
#include <cstring>
#include <memory>

#include "FormDemo.h"
#include "platform/ui/QtDialogs.h"
#include "platform/files/FileSizeLimit.h"

int32_t PortDemo24(const char* valeur, std::ostream& erreurs)
{
    constexpr int32_t kPortDefaut = 1001;
    if (!valeur || !*valeur)
        return kPortDefaut;
    int32_t port = 0;
    const char* fin = valeur + std::strlen(valeur);
    const auto r = std::from_chars(valeur, fin, port);
    // from_chars must consume the whole text: "1001x" stops before the end, and "70000" parses but
    // fails the range, so both fall back to 1001.
    if (r.ec != std::errc() || r.ptr != fin || port < 1 || port > 65535) {
        erreurs << "RAVLIN_DEMO24_PORT=" << valeur << " is not a UDP port (1 to 65535); port " << kPortDefaut
                << " is used\n";
        return kPortDefaut;
    }
    return port;
}

int LanceDemo(int argc, char** argv, const TextesDemo& textes,
              const std::function<std::unique_ptr<ControleDemo>()>& fabrique, int32_t lPortLocal)
{
    ravlin::platform::ignoreFileSizeLimitSignal();
    QApplication app(argc, argv);
    app.setApplicationName(textes.nomProgramme);
    ravlin::platform::QtDialogs dialogues;
    int resultat = 0;
    {
        // The block destroys the window first and then the control, both before the application
        // object.
        const std::unique_ptr<ControleDemo> controle = fabrique();
        FormDemo fenetre(textes, *controle, dialogues);
        fenetre.lPortLocal = lPortLocal;
        fenetre.show();
        resultat = app.exec();
    }
    return resultat;
}
