/*
 * Splits a PDF into numbered objects, inflating Flate streams, then walks the Kids of each
 * page-tree node. For each page it tokenises the content stream, switches the glyph-to-Unicode map
 * at each Tf from that font's ToUnicode CMap, and turns Tj hex strings into UTF-8. Line breaks
 * come from BT and from Td moves with a non-zero vertical operand. The functions are free and
 * inline and share no state; pages() is the entry point and the rest are its steps.
 */
#pragma once
// Reads back the text of the PDF files that the designer's printouts write through Qt: each
// page's text runs, one line per run, through the fonts' ToUnicode maps. Enough for Qt's own
// output, not a general PDF reader.
#include <QString>
#include <zlib.h>

#include <cctype>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "../../app/tests/DossierTemporaire.h"

namespace lecture_pdf {

// One indirect object: dict is the text before the stream keyword, or the whole body, and flux is
// the stream bytes, inflated when the dictionary names /FlateDecode.
struct Objet {
    std::string dict;
    std::string flux;
};

// Inflates in 64 KiB chunks until zlib stops returning Z_OK. On Z_STREAM_END or an error it keeps
// whatever came out so far, and a failed init gives an empty string.
inline std::string inflate(const std::string& comprime)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return {};
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(comprime.data()));
    z.avail_in = static_cast<uInt>(comprime.size());
    std::string sortie;
    char tampon[65536];
    int r = Z_OK;
    while (r == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(tampon);
        z.avail_out = sizeof tampon;
        r = ::inflate(&z, Z_NO_FLUSH);
        sortie.append(tampon, sizeof tampon - z.avail_out);
    }
    inflateEnd(&z);
    return sortie;
}

// Finds each " 0 obj" header, so generation 0 only, and walks back over the digits before it for
// the object number: "12 0 obj" reads as 12. The scan stops at the first header with no digits
// before it or no endobj after it, and resumes from endobj, so each body is read once.
inline std::map<int, Objet> objets(const std::string& d)
{
    std::map<int, Objet> o;
    size_t pos = 0;
    while ((pos = d.find(" 0 obj", pos)) != std::string::npos) {
        size_t debut = pos;
        while (debut > 0 && std::isdigit(static_cast<unsigned char>(d[debut - 1])))
            --debut;
        const size_t fin = d.find("endobj", pos);
        if (debut == pos || fin == std::string::npos)
            break;
        const int numero = std::stoi(d.substr(debut, pos - debut));
        const std::string corps = d.substr(pos + 6, fin - pos - 6);
        Objet& objet = o[numero];
        const size_t s = corps.find("stream");
        if (s == std::string::npos) {
            objet.dict = corps;
        } else {
            objet.dict = corps.substr(0, s);
            // The stream data starts after the keyword and an optional \r then \n, and ends at the
            // last endstream in the body.
            size_t f = s + 6;
            if (f < corps.size() && corps[f] == '\r')
                ++f;
            if (f < corps.size() && corps[f] == '\n')
                ++f;
            const size_t finFlux = corps.rfind("endstream");
            objet.flux = corps.substr(f, finFlux == std::string::npos ? std::string::npos : finFlux - f);
            if (objet.dict.find("/FlateDecode") != std::string::npos)
                objet.flux = inflate(objet.flux);
        }
        pos = fin;
    }
    return o;
}

// Reads the hex as 4-digit codes: "00410042" gives {0x41, 0x42}. A trailing group shorter than
// four digits is dropped.
inline std::vector<uint32_t> hexCodes(const std::string& hex)
{
    std::vector<uint32_t> c;
    for (size_t i = 0; i + 4 <= hex.size(); i += 4)
        c.push_back(static_cast<uint32_t>(std::stoul(hex.substr(i, 4), nullptr, 16)));
    return c;
}

// The tokens of a content or CMap stream: names, numbers, operators, <hex> and [ ].
inline std::vector<std::string> jetons(const std::string& s)
{
    std::vector<std::string> j;
    for (size_t i = 0; i < s.size();) {
        const char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '<' && i + 1 < s.size() && s[i + 1] != '<') {
            // Reached only for a single '<': a hex string kept whole with its brackets. '<<' goes
            // to the general case.
            const size_t f = s.find('>', i);
            j.push_back(s.substr(i, f - i + 1));
            i = f + 1;
        } else if (c == '[' || c == ']') {
            j.push_back(std::string(1, c));
            ++i;
        } else {
            // Other tokens end at whitespace or at the next '<', '[', ']' or '/', so "/F1 12 Tf"
            // gives /F1, 12 and Tf, with the leading '/' kept on the name.
            size_t f = i + 1;
            while (f < s.size() && !std::isspace(static_cast<unsigned char>(s[f])) && s[f] != '<' && s[f] != '[' &&
                   s[f] != ']' && s[f] != '/')
                ++f;
            j.push_back(s.substr(i, f - i));
            i = f;
        }
    }
    return j;
}

// Builds the glyph-code to Unicode map from bfchar pairs and bfrange entries, keeping only the
// first code of each hex string.
inline std::map<uint32_t, uint32_t> cmap(const std::string& flux)
{
    std::map<uint32_t, uint32_t> m;
    const auto j = jetons(flux);
    auto hex = [](const std::string& t) { return hexCodes(t.substr(1, t.size() - 2)); };
    for (size_t i = 0; i < j.size(); ++i) {
        if (j[i] == "beginbfrange") {
            for (++i; i + 2 < j.size() && j[i] != "endbfrange";) {
                const uint32_t a = hex(j[i])[0], b = hex(j[i + 1])[0];
                // Array form: each code from a to b takes the next array entry, stopping early at
                // ']'.
                if (j[i + 2] == "[") {
                    i += 3;
                    for (uint32_t g = a; g <= b && j[i] != "]"; ++g, ++i)
                        m[g] = hex(j[i])[0];
                    ++i;
                } else {
                    // Offset form: <0003> <0005> <0041> maps 3, 4 and 5 to 0x41, 0x42 and 0x43.
                    const uint32_t u = hex(j[i + 2])[0];
                    for (uint32_t g = a; g <= b; ++g)
                        m[g] = u + (g - a);
                    i += 3;
                }
            }
        } else if (j[i] == "beginbfchar") {
            for (++i; i + 1 < j.size() && j[i] != "endbfchar"; i += 2)
                m[hex(j[i])[0]] = hex(j[i + 1])[0];
        }
    }
    return m;
}

inline void utf8(std::string& s, uint32_t u)
{
    // Tabs become spaces, and QString turns the code point into UTF-8.
    const char32_t c = u == '\t' ? U' ' : static_cast<char32_t>(u);
    s += QString::fromUcs4(&c, 1).toStdString();
}

// The text of every page in order, one line per text run.
inline std::vector<std::string> pages(const std::string& chemin)
{
    const auto objs = objets(LitOctets(chemin));
    std::vector<int> kids;
    for (const auto& [n, obj] : objs) {
        if (obj.dict.find("/Type /Pages") == std::string::npos)
            continue;
        // Kids reads as [ n 0 R ... ]: each number followed two tokens later by R is a page
        // object.
        const auto j = jetons(obj.dict.substr(obj.dict.find("/Kids")));
        for (size_t i = 1; i + 2 < j.size() && j[i] != "]"; ++i)
            if (j[i] == "[")
                continue;
            else if (j[i + 2] == "R") {
                kids.push_back(std::stoi(j[i]));
                i += 2;
            }
    }
    std::vector<std::string> resultat;
    for (int page : kids) {
        const std::string& dict = objs.at(page).dict;
        const size_t c = dict.find("/Contents ");
        // The page's content object is the first number after /Contents.
        const int contenu = std::stoi(dict.substr(c + 10));
        std::map<uint32_t, uint32_t> police;
        std::string texte;
        const auto j = jetons(objs.at(contenu).flux);
        for (size_t i = 0; i < j.size(); ++i) {
            // The digits after /F in the font name are taken as the font's object number.
            if (j[i] == "Tf" && i >= 2 && j[i - 2].rfind("/F", 0) == 0) {
                const std::string& fd = objs.at(std::stoi(j[i - 2].substr(2))).dict;
                const size_t t = fd.find("/ToUnicode ");
                police = t == std::string::npos ? std::map<uint32_t, uint32_t>{}
                                                : cmap(objs.at(std::stoi(fd.substr(t + 11))).flux);
            } else if (j[i] == "BT") {
                if (!texte.empty() && texte.back() != '\n')
                    texte += '\n';
            } else if (j[i] == "Td" && i >= 2 && std::stod(j[i - 1]) != 0) {
                // Added even right after a BT break, so blank lines can appear; PagesPdf in the
                // test fixture drops them.
                texte += '\n';
            } else if (j[i] == "Tj" && i >= 1 && j[i - 1][0] == '<') {
                // Glyphs missing from the map, including every glyph of a font without ToUnicode,
                // come out as '?'.
                for (uint32_t g : hexCodes(j[i - 1].substr(1, j[i - 1].size() - 2))) {
                    const auto u = police.find(g);
                    utf8(texte, u == police.end() ? '?' : u->second);
                }
            }
        }
        resultat.push_back(texte);
    }
    return resultat;
}

}  // namespace lecture_pdf
