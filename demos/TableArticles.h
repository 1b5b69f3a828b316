#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "tArticle.h"

// The article table that the window's grid shows: row 0 holds the column headers, rows 1 to
// ArticleCount one article each, as texts (code, designation, quantity).
class TableArticles {
public:
    using Ligne = std::array<std::string, 3>;

    TableArticles();

    // Every change of a row (headers included) is told here, so a grid can follow.
    std::function<void(int ligne)> surChangement;

    int RowCount() const { return static_cast<int>(lignes_.size()); }
    int ArticleCount() const { return articleCount_; }
    const Ligne& Row(int ligne) const { return lignes_.at(static_cast<size_t>(ligne)); }
    void SetHeaders(const std::string& c0, const std::string& c1, const std::string& c2);

    // Updates every row whose code is the article's code exactly; adds a row when none matched.
    // The header row is never compared: a code equal to a header is an article like another.
    void AddArticleRow(const tArticle& a);
    // The article whose code matches, blanks around and case aside; the last match wins; the
    // empty article when none matches.
    tArticle FindArticle(const std::string& code) const;
    // The empty article for a row outside 1 to RowCount() - 1.
    tArticle GetArticleRow(int row) const;

private:
    void change(int ligne);

    std::vector<Ligne> lignes_;
    int articleCount_ = 0;
};
