#pragma once

// One row of the terminal model table: a model's code, display size, picture and layout.
struct ModeleTerminal {
    int code;                 // 1 to 8
    const char* menuNom;      // name of its menu entry ("mK31")
    const char* menu;         // caption of its menu entry (not translated)
    int lignes;               // display lines: 4, 8 or 20
    int colonnes;             // display columns: 16, 20 or 24
    const char* image;        // picture file in the program folder
    const char* libelle;      // status-bar label
};

// The model of a code 1 to 8, or nullptr.
const ModeleTerminal* ModeleParCode(int code);
