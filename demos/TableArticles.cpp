/*
 * Keeps the article grid's texts as rows of three strings, with row 0 for the headers, and reports
 * each changed row through surChangement. Quantities are stored as decimal text and read back
 * through quantiteLue.
 */
#include "TableArticles.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/text/BasicNumbers.h"

namespace {
// Trims spaces at both ends only and uppercases ASCII letters, so " abc " matches "ABC"; a text of
// blanks only gives "".
std::string sansBlancsMajuscules(const std::string& s)
{
    size_t debut = s.find_first_not_of(' ');
    if (debut == std::string::npos)
        return "";
    size_t fin = s.find_last_not_of(' ');
    std::string r = s.substr(debut, fin - debut + 1);
    for (char& c : r)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return r;
}

int32_t quantiteLue(const std::string& texte)
{
    // A quantity text whose value does not fit 32 bits reads as 0.
    const double v = ravlin::text::roundHalfEven(ravlin::text::val(texte));
    if (!(v >= -2147483648.0 && v <= 2147483647.0))
        return 0;
    return static_cast<int32_t>(v);
}
}

// Starts with two rows, the headers and an empty row 1. The first added article fills row 1:
// articleCount_ goes from 0 to 1 and resize(2) keeps the size.
TableArticles::TableArticles() : lignes_(2) {}

void TableArticles::change(int ligne)
{
    if (surChangement)
        surChangement(ligne);
}

void TableArticles::SetHeaders(const std::string& c0, const std::string& c1, const std::string& c2)
{
    lignes_[0] = {c0, c1, c2};
    change(0);
}

void TableArticles::AddArticleRow(const tArticle& a)
{
    bool trouve = false;
    for (int r = 1; r < RowCount(); ++r) {
        Ligne& l = lignes_[static_cast<size_t>(r)];
        if (l[0] == a.sCode) {
            l[1] = a.sDesignation;
            l[2] = ravlin::text::dec(a.lQuantity);
            trouve = true;
            change(r);
        }
    }
    if (trouve)
        return;
    ++articleCount_;
    lignes_.resize(static_cast<size_t>(articleCount_) + 1);
    lignes_[static_cast<size_t>(articleCount_)] = {a.sCode, a.sDesignation, ravlin::text::dec(a.lQuantity)};
    change(articleCount_);
}

tArticle TableArticles::FindArticle(const std::string& code) const
{
    tArticle resultat;
    const std::string cherche = sansBlancsMajuscules(code);
    for (int r = 1; r < RowCount(); ++r) {
        const Ligne& l = lignes_[static_cast<size_t>(r)];
        // The loop has no break, so a later matching row replaces an earlier one.
        if (sansBlancsMajuscules(l[0]) == cherche)
            resultat = {l[0], l[1], quantiteLue(l[2])};
    }
    return resultat;
}

tArticle TableArticles::GetArticleRow(int row) const
{
    if (row < 1 || row > RowCount() - 1)
        return {};
    const Ligne& l = lignes_[static_cast<size_t>(row)];
    return {l[0], l[1], quantiteLue(l[2])};
}
