// The designer's language files: 501 lines, line n giving text n after its first "=",
// Windows-1252 bytes, CRLF line ends, and the wording the windows rely on.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// One line per text, numbered 0 to 500.
constexpr int kTexts = 501;

std::string readFile(const std::string& name)
{
    // Binary mode keeps CR and LF bytes exactly as stored, with no newline translation.
    std::ifstream in(std::string(RAVLIN_LANGUAGE_DIR) + "/" + name, std::ios::binary);
    // EXPECT rather than ASSERT, because a helper returning a value cannot use ASSERT; a missing
    // file yields "" and the callers' checks then fail.
    EXPECT_TRUE(in.good()) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lines end at CR or at CR LF, as the designer's loader reads them (a lone LF is text).
std::vector<std::string> splitLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            lines.push_back(line);
            line.clear();
            // CR LF counts as one line end, so "a\r\nb" gives "a" and "b".
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            line += bytes[i];
        }
    }
    // A last line with no end is kept, while a trailing CR adds no empty line: "a\r\n" gives one
    // line.
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Line n fills table[n] with the text after its first '=': "T005=A=B" gives "A=B". A line without
// '=' leaves its entry empty, and lines past 500 are ignored.
std::array<std::string, kTexts> loadTable(const std::vector<std::string>& lines)
{
    std::array<std::string, kTexts> table;
    for (std::size_t n = 0; n < lines.size() && n < kTexts; ++n) {
        const auto eq = lines[n].find('=');
        if (eq != std::string::npos) table[n] = lines[n].substr(eq + 1);
    }
    return table;
}

std::set<int> textsInUse()
{
    // The set absorbs the single overlap (10 also lies in 6 to 13): 39 listed plus 169 from the
    // ranges give the 207 checked below.
    std::set<int> s = {3, 4, 5, 10, 40, 41, 84, 85, 86, 132, 133, 156, 157, 185, 186, 187, 188,
                       189, 256, 258, 264, 265, 266, 267, 268, 285, 286, 287, 290, 325, 326, 327,
                       328, 329, 330, 164, 165, 166, 168};
    const auto range = [&s](int a, int b) {
        for (int i = a; i <= b; ++i) s.insert(i);
    };
    range(6, 13);
    range(16, 38);
    range(44, 83);
    range(123, 130);
    range(134, 153);
    range(160, 163);
    range(169, 179);
    range(259, 263);
    range(269, 284);
    range(291, 324);
    return s;
}

// A null french or english pointer means that language's wording is not fixed for that index.
struct Exact {
    int index;
    const char* french;   // Windows-1252 bytes
    const char* english;  // nullptr: no wording fixed
};

// Wording that the windows show before the table replaces it, kept where it is the language's own.
const Exact kExact[] = {
    {3, "Cr\xE9" "ation des Menus", nullptr},
    {16, "&Fichier", nullptr},
    {17, "&Nouveau", nullptr},
    {18, "&Ouvrir le fichier", nullptr},
    {19, "&Enregistrer le fichier", nullptr},
    {20, "Enregistrer le fichier &Sous", nullptr},
    {21, "&Imprimer", nullptr},
    {22, "Total Ecran", nullptr},
    {23, "Ecran Graphique", nullptr},
    {24, "Format Texte", nullptr},
    {25, "&Quitter", nullptr},
    {26, "&Outils", nullptr},
    {27, "S\xE9lectionner toutes les touches de fonction", nullptr},
    {28, "D\xE9selectionner toutes les touches de fonction", nullptr},
    {29, "S\xE9lectionner toutes les touches num\xE9riques", nullptr},
    {30, "D\xE9s\xE9lectionner toutes les touches num\xE9riques", nullptr},
    {31, "S\xE9lectionner F1-F9", nullptr},
    {32, "D\xE9s\xE9lectionner F1-F9", nullptr},
    {33, "&Configuration de la saisie", nullptr},
    {34, "&Configuration", nullptr},
    {35, "&G\xE9n\xE9rateur", nullptr},
    {36, "&G\xE9n\xE9rer le Code", nullptr},
    {37, "&Aide", nullptr},
    {38, "&A propos", nullptr},
    {86, "Version", "Version"},
    {134, "Configuration de la saisie", nullptr},
    {135, "Nombre minimal de caract\xE8res", nullptr},
    {136, "Mode Secret (saisie limit\xE9" "e \xE0 16 caract\xE8res sur 1 ligne)", nullptr},
    {137, "Lecture Laser d\xE9sactiv\xE9" "e", nullptr},
    {138, "Clavier bloqu\xE9", nullptr},
    {139, "Saisie standard", nullptr},
    {140, "Saisie de Masse", nullptr},
    {141, "Saisie rapide", nullptr},
    {142, "Saisie interne", nullptr},
    {143, "Ecran suivant", nullptr},
    {144, "Avec cl\xE9 de contr\xF4le", nullptr},
    {145, "Validation de saisie de masse", nullptr},
    {146, "S\xE9lection des codes barres", nullptr},
    {151, "Code 2 parmi 5 Entrelac\xE9", nullptr},
    {152, "Code 2 parmi 5 Standard", nullptr},
    {153, "Code Matrix 2/5", "Code Matrix 2/5"},
    {157, "G\xE9n\xE9rateur", nullptr},
    {163, "&Infos syst\xE8me...", nullptr},
    {164, nullptr, "Clear Screen"},
    {168, nullptr, "Beep"},
    {264, "Lecteur", nullptr},
    {265, "Saisie invers\xE9" "e", nullptr},
    {266, "Format de Sauvegarde", nullptr},
    {277, "Saisie Alphanum\xE9rique", nullptr},
    {278, "Saisie d\xE9" "cimale", nullptr},
    {279, "Saisie num\xE9rique", nullptr},
    {280, "Interpr\xE9tation du  type de code barre.", nullptr},
    {285, nullptr, "French"},
    {286, nullptr, "English"},
    {325, "Annuler", "&Cancel"},
    {327, nullptr, "Next Screen?"},
    {328, "Nombre de codes barres :", nullptr},
};

// The parameter is the language file's name inside RAVLIN_LANGUAGE_DIR.
class LanguageFile : public ::testing::TestWithParam<const char*> {};

}  // namespace

TEST_P(LanguageFile, Has501CrlfLinesEachGivingItsText)
{
    const std::string bytes = readFile(GetParam());
    // Stops here, so the byte checks below never run on an empty file.
    ASSERT_FALSE(bytes.empty());
    // Every line ends with CR LF; no lone LF (it would become part of a text).
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "lone LF at " << i;
        }
        if (bytes[i] == '\r') {
            ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "lone CR at " << i;
        }
    }
    // Ending in CR LF means the last text is terminated, and splitLines adds no empty line for it.
    ASSERT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    const std::vector<std::string> lines = splitLines(bytes);
    // With lone CR and LF already excluded, this counts CR LF pairs: exactly 501.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kTexts));
    for (int n = 0; n < kTexts; ++n) {
        char key[8];
        // n = 7 gives "T007=" and n = 500 gives "T500="; the rfind at position 0 is a starts-with
        // test.
        std::snprintf(key, sizeof key, "T%03d=", n);
        EXPECT_EQ(lines[n].rfind(key, 0), 0u) << "line " << n << ": " << lines[n];
    }
}

TEST_P(LanguageFile, EveryTextInUseIsWrittenAndNoOtherIs)
{
    const auto table = loadTable(splitLines(readFile(GetParam())));
    const std::set<int> used = textsInUse();
    // Guards the in-use list itself, so an edited range cannot silently change what is checked.
    EXPECT_EQ(used.size(), 207u);
    for (int n = 0; n < kTexts; ++n) {
        if (used.count(n)) {
            EXPECT_FALSE(table[n].empty()) << "text " << n;
        } else {
            // An unused line must end right after its '=', e.g. "T002=".
            EXPECT_TRUE(table[n].empty()) << "text " << n << ": " << table[n];
        }
    }
}

TEST_P(LanguageFile, TextsFitTheirUses)
{
    const auto table = loadTable(splitLines(readFile(GetParam())));
    // Prefixes joined to a key name or digit with nothing between them.
    EXPECT_EQ(table[56].back(), ' ');
    // These three texts are in use, so the test above has already required them to be non-empty
    // before back() is read.
    EXPECT_EQ(table[72].back(), ' ');
    EXPECT_EQ(table[13].back(), ' ');
    // Whole lines of generated source stay comments of the host language.
    for (int n : {298, 299, 300, 301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 311, 312, 313,
                  314, 315, 316, 317, 318, 319, 320, 321, 322, 324, 329})
        EXPECT_EQ(table[n].front(), '\'') << "text " << n;
    // The file filter is text 256 followed by "|*.ecr".
    EXPECT_EQ(table[256].find('|'), std::string::npos);
    // A caption carries at most one access-key marker.
    for (int n = 16; n <= 38; ++n) EXPECT_LE(std::count(table[n].begin(), table[n].end(), '&'), 1) << n;
    // Nothing outside Windows-1252 (bytes it leaves undefined) and no control characters.
    for (int n = 0; n < kTexts; ++n) {
        // Each byte is read as unsigned char, so bytes of 0x80 and above compare as large values,
        // not negative ones.
        for (unsigned char c : table[n]) {
            EXPECT_TRUE(c >= 0x20 && c != 0x7F && c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 &&
                        c != 0x9D)
                << "text " << n << " byte " << int(c);
        }
    }
}

// "French.tra" becomes "French", so test names end in French or English.
INSTANTIATE_TEST_SUITE_P(Designer, LanguageFile, ::testing::Values("French.tra", "English.tra"),
                         [](const auto& info) {
                             return std::string(info.param).substr(0, std::string(info.param).find('.'));
                         });

TEST(LanguageFiles, QuotedWordingIsKeptByteForByte)
{
    const auto french = loadTable(splitLines(readFile("French.tra")));
    const auto english = loadTable(splitLines(readFile("English.tra")));
    // Each side is compared only where the entry gives wording for it, byte for byte.
    for (const Exact& e : kExact) {
        if (e.french) {
            EXPECT_EQ(french[e.index], e.french) << "French text " << e.index;
        }
        if (e.english) {
            EXPECT_EQ(english[e.index], e.english) << "English text " << e.index;
        }
    }
}

TEST(LanguageFiles, FrenchIsWindows1252AndEnglishIsPlainAscii)
{
    const std::string fr = readFile("French.tra");
    const std::string en = readFile("English.tra");
    EXPECT_NE(fr.find("\xE9"), std::string::npos) << "French accents are single bytes";
    EXPECT_EQ(fr.find("\xC3\xA9"), std::string::npos) << "no UTF-8 sequences";
    // Every English byte must be below 0x80, which admits no Windows-1252 accent at all.
    for (unsigned char c : en) EXPECT_LT(c, 0x80);
    const auto frTable = loadTable(splitLines(fr));
    const auto enTable = loadTable(splitLines(en));
    // The two languages differ where wording is language-bound.
    EXPECT_NE(frTable[290], enTable[290]);
    EXPECT_NE(frTable[3], enTable[3]);
}
