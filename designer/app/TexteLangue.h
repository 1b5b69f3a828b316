#pragma once
#include <array>
#include <string>
#include <string_view>

// The interface texts of the designer, 501 entries in Windows-1252, read from a .tra file.
class TexteLangue {
public:
    static constexpr int kNombre = 501;

    // Text n; an index outside the table gives the empty text.
    const std::string& operator()(int n) const;
    const std::string& operator[](int n) const { return (*this)(n); }
    void Definir(int n, std::string texte);
    void Vider();

    // Fills the table from a whole language file: line n (from 0) gives text n, the part after
    // its first "=". Lines end at CR or CR LF; a lone LF belongs to the line. Lines past the
    // table's end are ignored even when they carry "=".
    void LitTextes(std::string_view contenu);

private:
    std::array<std::string, kNombre> textes_{};
};
