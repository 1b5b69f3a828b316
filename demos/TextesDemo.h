#pragma once
#include <array>
#include <cstdint>
#include <string>

// What tells the two demo programs apart: window, files, and the texts they show. Texts are
// Windows-1252, as everywhere in the core.
struct TextesDemo {
    const char* nomProgramme;
    const char* caption;
    int hauteurClient;  // twips
    std::array<int, 4> placeStartEnglish;  // left, top, width, height in twips
    std::array<int, 4> placeStop;
    int intervalleMinuterie;  // ms
    const char* ecrFrancais;
    const char* ecrAnglais;
    const char* kvt;  // nullptr: the control takes no network file
    // Connection and disconnection lines.
    const char* connexionFr;    // followed by the signed address
    const char* connexionEn;    // "Reader # ", the signed address, then this
    const char* deconnexionFr;
    const char* deconnexionEn;
    const char* requeteEcran8En;  // line 2 of screen 8's first answer, in English
    // OpenRF failure box.
    const char* prefixeErreurFr;
    const char* prefixeErreurEn;
    std::array<const char*, 10> erreursFr;  // by result 0 to 9; nullptr: no text
    std::array<const char*, 10> erreursEn;

    static const TextesDemo kKorvanet;
    static const TextesDemo k24;
};
