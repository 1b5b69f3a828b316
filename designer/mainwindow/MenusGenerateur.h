#pragma once

class Generateur;

// The main window's menus and toolbar: every entry with its name, caption and command, and the
// toolbar's buttons with their pictures and tooltip texts.
class MenusGenerateur {
public:
    static void ChargeIcones();
    static void CreeMenus(Generateur& g);
    static void CreeBarreOutils(Generateur& g);
    // The language-table text of toolbar button i (1 to 22), -1 for none.
    static int TexteBouton(int i);
};
