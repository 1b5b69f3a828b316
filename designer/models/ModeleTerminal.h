#pragma once
#include <string>

// One terminal model of the designer: its code, display size and picture.
struct ModeleTerminal {
    int code;                 // 1 to 8
    const char* menu;         // caption of its menu entry (not translated)
    int lignes;               // display lines: 4, 8 or 20
    int colonnes;             // display columns: 16, 20 or 24
    const char* image;        // picture file in the program folder
    const char* libelle;      // status-bar label
};

// The model of a code 1 to 8, or nullptr.
const ModeleTerminal* ModeleParCode(int code);
