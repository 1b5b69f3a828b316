/*
 * Maps a text id to its Windows-1252 string: ids 101 to 156 select the French table and 201 to 256
 * the English one. The two tables run in parallel, so ids with the same last two digits hold the
 * same message, as 148 "Prêt" and 248 "Ready" do. Where a \x escape is followed by a letter that
 * is also a hex digit, as in "D\xE9" "but", the literal is split because an escape would otherwise
 * take in the following hex digits.
 */
#include "TextesSetup.h"

#include <array>

namespace {

// Texts 101 to 156 (French) and 201 to 256 (English), Windows-1252.
constexpr std::array<const char*, 56> kFrancais = {
    "&Fichier",  // 101
    "&Ouvrir",  // 102
    "&Enregistrer",  // 103
    "En&registrer sous",  // 104
    "&Quitter",  // 105
    "&Options",  // 106
    "Fran\xE7" "ais",  // 107
    "English",  // 108
    "?",  // 109
    "A propos de Korvanet Setup",  // 110
    "&Aide",  // 111
    "G\xE9n\xE9ral",  // 112
    "Param\xE8tres de  communication",  // 113
    "Terminaux Portables",  // 114
    "Du terminal num\xE9ro :",  // 115
    "au terminal num\xE9ro :",  // 116
    "Nombre de terminaux d\xE9" "clar\xE9s :",  // 117
    "Index :",  // 118
    "Korvanet  :",  // 119
    "Interface :",  // 120
    "Korvanet Actif",  // 121
    "Supprimer Tous les Korvanets",  // 122
    "Ins\xE9rer un Korvanet",  // 123
    "Supprimer un Korvanet",  // 124
    "Afficher la configuration",  // 125
    "Configurer un Korvanet",  // 126
    "D\xE9tecter un Korvanet",  // 127
    "Visualisation",  // 128
    "D\xE9" "but Test",  // 129
    "Fin Test",  // 130
    "Statut",  // 131
    "Donn\xE9" "es",  // 132
    "Configuration du Korvanet ",  // 133
    "Sat ID non valide",  // 134
    "Trop de Korvanet",  // 135
    "Insertion du Korvanet ",  // 136
    "Suppression du Korvanet ",  // 137
    "Erreur Ecriture setup.ini",  // 138
    "Fichiers configuration (*.kvt)",  // 139
    "Fichier enregistr\xE9",  // 140
    "Erreur lors de l'enregistrement",  // 141
    "Enregistrement impossible",  // 142
    "Fichier ouvert",  // 143
    "Erreur lors de l'ouverture",  // 144
    "Inactif",  // 145
    " Ouvert ",  // 146
    "Polling Actif",  // 147
    "Pr\xEAt",  // 148
    "Version RF:",  // 149
    "Erreur",  // 150
    "Terminal non valide",  // 151
    "Nb de Korvanet : 0",  // 152
    "Erreur Ecriture setup.ini",  // 153
    "Polling Inactif",  // 154
    "Infos syst\xE8me...",  // 155
    "KORVANET Setup",  // 156
};

// Each table holds 56 entries, one per id of its range, so id - 101 or id - 201 runs from 0 to 55.
constexpr std::array<const char*, 56> kAnglais = {
    "&File",  // 201
    "&Open",  // 202
    "&Save",  // 203
    "S&ave as",  // 204
    "&Exit",  // 205
    "&Options",  // 206
    "French",  // 207
    "English",  // 208
    "?",  // 209
    "About",  // 210
    "Help",  // 211
    "General",  // 212
    "Communication parameters",  // 213
    "Portable terminal",  // 214
    "From terminal number :",  // 215
    "to terminal number :",  // 216
    "Number of terminal available:",  // 217
    "Index :",  // 218
    "Korvanet  :",  // 219
    "Interface :",  // 220
    "Korvanet Active ",  // 221
    "Remove all Korvanet",  // 222
    "Insert Korvanet",  // 223
    "Remove Korvanet",  // 224
    "Show configuration",  // 225
    "Configure Korvanet",  // 226
    "Detect Korvanet",  // 227
    "Korvanet Network",  // 228
    "Start Test",  // 229
    "End Test",  // 230
    "Status",  // 231
    "Data",  // 232
    "Korvanet configuration",  // 233
    "Invalid Sat ID",  // 234
    "Too many Korvanets",  // 235
    "Korvanet added ",  // 236
    "Korvanet removed ",  // 237
    "Error writing setup.ini",  // 238
    "File configuration (*.kvt)",  // 239
    "File saved",  // 240
    "Error when saving",  // 241
    "Error when saving",  // 242
    "File opened",  // 243
    "Error when opening",  // 244
    "Com port inactive",  // 245
    " Open ",  // 246
    "Polling active",  // 247
    "Ready",  // 248
    "RF Version :",  // 249
    "Error",  // 250
    "Invalid Terminal ",  // 251
    "Nb. of Korvanet : 0",  // 252
    "Error writing setup.ini",  // 253
    "Polling halted",  // 254
    "System Info...",  // 255
    "KORVANET Setup",  // 256
};

}  // namespace

std::string TexteSetup(int id)
{
    // For example, 148 gives index 47, "Pr\xEAt".
    if (id >= 101 && id <= 156) return kFrancais[static_cast<std::size_t>(id - 101)];
    // For example, 248 gives index 47, "Ready".
    if (id >= 201 && id <= 256) return kAnglais[static_cast<std::size_t>(id - 201)];
    // Any other id, including 157 to 200, gives an empty string instead of reading outside a
    // table.
    return {};
}
