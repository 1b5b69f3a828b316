#pragma once
#include <cstdint>
#include <string>

// One demo article, also one row of the article grid.
struct tArticle {
    std::string sCode;
    std::string sDesignation;
    int32_t lQuantity = 0;

    bool operator==(const tArticle&) const = default;
};
