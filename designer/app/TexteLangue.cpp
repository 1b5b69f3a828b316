/*
 * Stores the 501 interface texts in a fixed array; reads outside it give a shared empty string and
 * writes outside it are ignored.
 */
#include "TexteLangue.h"

namespace {
const std::string kVide;
}

const std::string& TexteLangue::operator()(int n) const
{
    if (n < 0 || n >= kNombre)
        return kVide;
    return textes_[static_cast<size_t>(n)];
}

void TexteLangue::Definir(int n, std::string texte)
{
    if (n >= 0 && n < kNombre)
        textes_[static_cast<size_t>(n)] = std::move(texte);
}

void TexteLangue::Vider()
{
    for (auto& t : textes_)
        t.clear();
}

void TexteLangue::LitTextes(std::string_view contenu)
{
    int n = 0;
    size_t debut = 0;
    while (debut < contenu.size()) {
        size_t fin = contenu.find('\r', debut);
        // A line without '=' leaves its entry as it was: "T0=a\r\nT1\r\nT2=x=y" sets text 0 to
        // "a", text 2 to "x=y" and skips text 1.
        std::string_view ligne = contenu.substr(debut, fin == std::string_view::npos ? std::string_view::npos : fin - debut);
        if (n < kNombre) {
            size_t egal = ligne.find('=');
            if (egal != std::string_view::npos)
                textes_[static_cast<size_t>(n)] = std::string(ligne.substr(egal + 1));
        }
        ++n;
        if (fin == std::string_view::npos)
            break;
        debut = fin + 1;
        // A final CR LF leaves debut at the end, which stops the loop.
        if (debut < contenu.size() && contenu[debut] == '\n')
            ++debut;
    }
}
