/*
 * Holds the fixed layout of each terminal model and of the scanner. Each layout has a 28-slot key
 * table, plus a builder that fills a DispositionTerminal with sizes, picture values, text rows,
 * font and maximum text length. DispositionParCode keeps the eight model layouts in a static array
 * that is built on the first call and indexed by code minus one. DispositionScanner does the same
 * for the code-0 layout, which that array leaves out. The tables and builders sit in an anonymous
 * namespace, so the two lookup functions are the only names other files can reach.
 */
#include "DispositionTerminal.h"

namespace {
// Each entry is written as a flag, a rectangle, a second flag, a second rectangle and a frame
// shape. Here every slot sets both flags and uses RectangleArrondi. Slots 14 to 18 match those of
// K43 and K42 moved by 62 in the first value and 4 in the second: for example 406,244 here against
// 344,240 there.
const std::array<PlaceTouche, 28> kTouchesK31 = {{
    {true, {210, 128, 31, 23}, true, {208, 128, 33, 24}, FormeCadre::RectangleArrondi},
    {true, {170, 94, 29, 23}, true, {168, 94, 31, 25}, FormeCadre::RectangleArrondi},
    {true, {210, 94, 29, 23}, true, {208, 94, 33, 25}, FormeCadre::RectangleArrondi},
    {true, {250, 94, 31, 23}, true, {250, 94, 31, 25}, FormeCadre::RectangleArrondi},
    {true, {170, 60, 29, 25}, true, {168, 60, 31, 25}, FormeCadre::RectangleArrondi},
    {true, {210, 60, 29, 25}, true, {208, 60, 31, 25}, FormeCadre::RectangleArrondi},
    {true, {250, 60, 31, 23}, true, {250, 60, 31, 25}, FormeCadre::RectangleArrondi},
    {true, {170, 28, 29, 23}, true, {168, 26, 31, 25}, FormeCadre::RectangleArrondi},
    {true, {210, 28, 29, 23}, true, {208, 26, 31, 25}, FormeCadre::RectangleArrondi},
    {true, {250, 28, 31, 23}, true, {250, 26, 31, 25}, FormeCadre::RectangleArrondi},
    {true, {128, 94, 17, 23}, true, {128, 94, 16, 24}, FormeCadre::RectangleArrondi},
    {true, {128, 128, 17, 23}, true, {128, 128, 16, 24}, FormeCadre::RectangleArrondi},
    {true, {144, 94, 15, 23}, true, {144, 94, 15, 24}, FormeCadre::RectangleArrondi},
    {true, {144, 128, 15, 23}, true, {144, 128, 15, 24}, FormeCadre::RectangleArrondi},
    {true, {406, 244, 21, 17}, true, {430, 244, 19, 13}, FormeCadre::RectangleArrondi},
    {true, {406, 260, 21, 17}, true, {430, 260, 19, 13}, FormeCadre::RectangleArrondi},
    {true, {454, 244, 19, 15}, true, {478, 244, 19, 15}, FormeCadre::RectangleArrondi},
    {true, {454, 260, 21, 15}, true, {478, 260, 19, 15}, FormeCadre::RectangleArrondi},
    {true, {510, 244, 21, 15}, true, {534, 244, 19, 15}, FormeCadre::RectangleArrondi},
    {true, {332, 60, 23, 23}, true, {332, 60, 25, 23}, FormeCadre::RectangleArrondi},
    {true, {332, 28, 23, 23}, true, {332, 28, 25, 23}, FormeCadre::RectangleArrondi},
    {true, {332, 94, 23, 23}, true, {332, 94, 25, 23}, FormeCadre::RectangleArrondi},
    {true, {332, 128, 23, 21}, true, {332, 126, 25, 25}, FormeCadre::RectangleArrondi},
    {true, {128, 62, 30, 22}, true, {128, 60, 31, 25}, FormeCadre::RectangleArrondi},
    {true, {292, 94, 29, 55}, true, {290, 94, 31, 57}, FormeCadre::RectangleArrondi},
    {true, {280, 208, 21, 19}, true, {308, 206, 21, 20}, FormeCadre::RectangleArrondi},
    {true, {148, 212, 21, 15}, true, {120, 212, 21, 15}, FormeCadre::RectangleArrondi},
    {true, {344, 388, 28, 20}, true, {344, 388, 28, 20}, FormeCadre::RectangleArrondi},
}};

// Slots 14 to 18 are identical to K42's. In each of them the second rectangle's first value is the
// first rectangle's plus 24, for example 344 to 368, the same offset K31 keeps. Slot 27 has two
// equal rectangles, as in K31, K42, K54 and the scanner table.
const std::array<PlaceTouche, 28> kTouchesK43 = {{
    {true, {88, 386, 33, 23}, true, {88, 386, 33, 23}, FormeCadre::RectangleArrondi},
    {true, {46, 356, 33, 23}, true, {44, 356, 35, 23}, FormeCadre::RectangleArrondi},
    {true, {88, 356, 33, 23}, true, {88, 356, 33, 23}, FormeCadre::RectangleArrondi},
    {true, {130, 356, 33, 23}, true, {130, 356, 33, 23}, FormeCadre::RectangleArrondi},
    {true, {46, 326, 33, 23}, true, {44, 324, 35, 25}, FormeCadre::RectangleArrondi},
    {true, {88, 324, 33, 23}, true, {88, 324, 33, 25}, FormeCadre::RectangleArrondi},
    {true, {130, 324, 33, 23}, true, {130, 324, 33, 25}, FormeCadre::RectangleArrondi},
    {true, {46, 294, 33, 23}, true, {44, 294, 35, 23}, FormeCadre::RectangleArrondi},
    {true, {88, 294, 33, 23}, true, {88, 294, 33, 23}, FormeCadre::RectangleArrondi},
    {true, {130, 294, 33, 23}, true, {130, 294, 33, 23}, FormeCadre::RectangleArrondi},
    {true, {46, 243, 33, 18}, true, {46, 243, 33, 18}, FormeCadre::RectangleArrondi},
    {true, {87, 243, 33, 18}, true, {88, 243, 33, 18}, FormeCadre::RectangleArrondi},
    {true, {46, 266, 34, 18}, true, {46, 268, 33, 18}, FormeCadre::RectangleArrondi},
    {true, {87, 268, 34, 19}, true, {88, 268, 33, 18}, FormeCadre::RectangleArrondi},
    {true, {344, 240, 21, 17}, true, {368, 240, 19, 13}, FormeCadre::RectangleArrondi},
    {true, {344, 256, 21, 17}, true, {368, 256, 19, 13}, FormeCadre::RectangleArrondi},
    {true, {392, 240, 19, 15}, true, {416, 240, 19, 15}, FormeCadre::RectangleArrondi},
    {true, {392, 256, 21, 15}, true, {416, 256, 19, 15}, FormeCadre::RectangleArrondi},
    {true, {448, 240, 21, 15}, true, {472, 240, 19, 15}, FormeCadre::RectangleArrondi},
    {true, {46, 184, 21, 20}, true, {44, 184, 23, 18}, FormeCadre::RectangleArrondi},
    {true, {142, 184, 21, 18}, true, {140, 185, 23, 18}, FormeCadre::RectangleArrondi},
    {true, {44, 213, 24, 18}, true, {44, 213, 23, 18}, FormeCadre::RectangleArrondi},
    {true, {142, 213, 21, 18}, true, {140, 213, 23, 18}, FormeCadre::RectangleArrondi},
    {true, {130, 244, 32, 18}, true, {130, 243, 33, 18}, FormeCadre::RectangleArrondi},
    {true, {130, 386, 33, 49}, true, {130, 386, 33, 49}, FormeCadre::RectangleArrondi},
    {true, {432, 296, 21, 19}, true, {456, 296, 21, 20}, FormeCadre::RectangleArrondi},
    {true, {248, 400, 21, 15}, true, {248, 384, 21, 15}, FormeCadre::RectangleArrondi},
    {true, {344, 388, 28, 20}, true, {344, 388, 28, 20}, FormeCadre::RectangleArrondi},
}};

// Slots 10 to 13 and 19 to 22 all have 196 or 198 as their second value, so eight slots share one
// band. Slot 26 is identical to K43's slot 26.
const std::array<PlaceTouche, 28> kTouchesK42 = {{
    {true, {74, 322, 31, 25}, true, {72, 322, 33, 25}, FormeCadre::RectangleArrondi},
    {true, {32, 290, 31, 25}, true, {30, 290, 33, 25}, FormeCadre::RectangleArrondi},
    {true, {74, 290, 31, 25}, true, {72, 290, 33, 25}, FormeCadre::RectangleArrondi},
    {true, {116, 290, 33, 25}, true, {116, 290, 33, 25}, FormeCadre::RectangleArrondi},
    {true, {32, 258, 31, 25}, true, {30, 258, 33, 25}, FormeCadre::RectangleArrondi},
    {true, {74, 258, 31, 25}, true, {72, 258, 33, 25}, FormeCadre::RectangleArrondi},
    {true, {116, 258, 33, 25}, true, {116, 258, 33, 25}, FormeCadre::RectangleArrondi},
    {true, {32, 226, 31, 25}, true, {30, 226, 33, 25}, FormeCadre::RectangleArrondi},
    {true, {74, 226, 33, 25}, true, {72, 226, 33, 25}, FormeCadre::RectangleArrondi},
    {true, {116, 226, 33, 25}, true, {116, 226, 33, 25}, FormeCadre::RectangleArrondi},
    {true, {46, 196, 17, 19}, true, {48, 196, 15, 19}, FormeCadre::RectangleArrondi},
    {true, {90, 196, 17, 19}, true, {90, 196, 15, 19}, FormeCadre::RectangleArrondi},
    {true, {130, 196, 19, 19}, true, {132, 196, 15, 19}, FormeCadre::RectangleArrondi},
    {true, {174, 198, 17, 17}, true, {176, 196, 15, 19}, FormeCadre::RectangleArrondi},
    {true, {344, 240, 21, 17}, true, {368, 240, 19, 13}, FormeCadre::RectangleArrondi},
    {true, {344, 256, 21, 17}, true, {368, 256, 19, 13}, FormeCadre::RectangleArrondi},
    {true, {392, 240, 19, 15}, true, {416, 240, 19, 15}, FormeCadre::RectangleArrondi},
    {true, {392, 256, 21, 15}, true, {416, 256, 19, 15}, FormeCadre::RectangleArrondi},
    {true, {448, 240, 21, 15}, true, {472, 240, 19, 15}, FormeCadre::RectangleArrondi},
    {true, {116, 196, 17, 19}, true, {114, 196, 15, 19}, FormeCadre::RectangleArrondi},
    {true, {158, 198, 17, 17}, true, {158, 196, 15, 19}, FormeCadre::RectangleArrondi},
    {true, {30, 196, 17, 19}, true, {30, 196, 15, 19}, FormeCadre::RectangleArrondi},
    {true, {74, 196, 15, 19}, true, {72, 196, 15, 19}, FormeCadre::RectangleArrondi},
    {true, {158, 226, 32, 26}, true, {158, 226, 33, 25}, FormeCadre::RectangleArrondi},
    {true, {158, 324, 33, 23}, true, {158, 322, 33, 25}, FormeCadre::RectangleArrondi},
    {true, {258, 260, 33, 23}, true, {294, 258, 35, 26}, FormeCadre::RectangleArrondi},
    {true, {248, 400, 21, 15}, true, {248, 384, 21, 15}, FormeCadre::RectangleArrondi},
    {true, {444, 188, 28, 20}, true, {444, 188, 28, 20}, FormeCadre::RectangleArrondi},
}};

// Slots 10 to 18 repeat the first rectangle of slots 1 to 9 in the same order: 10 with 1, 11 with
// 2, and so on up to 18 with 9. Only slot 15 differs, with 25 against 27 in its third value. Each
// of these slots still has its own second rectangle. K66 and K76 pair their slots the same way.
const std::array<PlaceTouche, 28> kTouchesK54 = {{
    {true, {76, 388, 25, 19}, true, {74, 388, 27, 19}, FormeCadre::RectangleArrondi},
    {true, {42, 358, 25, 19}, true, {40, 358, 28, 19}, FormeCadre::RectangleArrondi},
    {true, {76, 358, 25, 19}, true, {74, 358, 28, 19}, FormeCadre::RectangleArrondi},
    {true, {110, 358, 27, 19}, true, {109, 358, 27, 19}, FormeCadre::RectangleArrondi},
    {true, {42, 328, 25, 17}, true, {40, 326, 27, 20}, FormeCadre::RectangleArrondi},
    {true, {76, 326, 25, 19}, true, {75, 326, 27, 19}, FormeCadre::RectangleArrondi},
    {true, {110, 326, 27, 19}, true, {110, 326, 27, 19}, FormeCadre::RectangleArrondi},
    {true, {42, 296, 25, 19}, true, {40, 296, 27, 19}, FormeCadre::RectangleArrondi},
    {true, {76, 296, 25, 19}, true, {74, 296, 27, 19}, FormeCadre::RectangleArrondi},
    {true, {110, 296, 27, 19}, true, {109, 297, 27, 19}, FormeCadre::RectangleArrondi},
    {true, {42, 358, 25, 19}, true, {43, 359, 23, 16}, FormeCadre::RectangleArrondi},
    {true, {76, 358, 25, 19}, true, {77, 359, 23, 16}, FormeCadre::RectangleArrondi},
    {true, {110, 358, 27, 19}, true, {112, 359, 23, 16}, FormeCadre::RectangleArrondi},
    {true, {42, 328, 25, 17}, true, {43, 327, 22, 17}, FormeCadre::RectangleArrondi},
    {true, {76, 326, 25, 19}, true, {78, 327, 22, 17}, FormeCadre::RectangleArrondi},
    {true, {110, 326, 25, 19}, true, {112, 327, 23, 17}, FormeCadre::RectangleArrondi},
    {true, {42, 296, 25, 19}, true, {43, 297, 22, 16}, FormeCadre::RectangleArrondi},
    {true, {76, 296, 25, 19}, true, {77, 297, 22, 16}, FormeCadre::RectangleArrondi},
    {true, {110, 296, 27, 19}, true, {112, 298, 22, 16}, FormeCadre::RectangleArrondi},
    {true, {42, 274, 25, 13}, true, {40, 272, 27, 15}, FormeCadre::RectangleArrondi},
    {true, {146, 274, 25, 13}, true, {144, 272, 27, 15}, FormeCadre::RectangleArrondi},
    {true, {76, 274, 25, 13}, true, {74, 272, 27, 15}, FormeCadre::RectangleArrondi},
    {true, {110, 274, 27, 13}, true, {110, 272, 27, 15}, FormeCadre::RectangleArrondi},
    {true, {76, 420, 26, 18}, true, {74, 419, 27, 19}, FormeCadre::RectangleArrondi},
    {true, {146, 296, 25, 49}, true, {144, 296, 27, 49}, FormeCadre::RectangleArrondi},
    {true, {144, 356, 33, 19}, true, {143, 357, 28, 21}, FormeCadre::RectangleArrondi},
    {true, {42, 388, 25, 19}, true, {40, 388, 27, 19}, FormeCadre::RectangleArrondi},
    {true, {144, 388, 28, 20}, true, {144, 388, 28, 20}, FormeCadre::RectangleArrondi},
}};

// The pairing here runs by rows in reverse: slots 10 to 12 repeat slots 7 to 9, 13 to 15 repeat 4
// to 6, and 16 to 18 repeat 1 to 3. Slot 10 is off by one in its first two values (43,277 against
// 44,278). K65 pairs its slots in this same reversed way.
const std::array<PlaceTouche, 28> kTouchesK5437 = {{
    {true, {78, 354, 21, 15}, true, {76, 352, 23, 17}, FormeCadre::RectangleArrondi},
    {true, {44, 328, 19, 15}, true, {42, 327, 22, 17}, FormeCadre::RectangleArrondi},
    {true, {78, 328, 21, 15}, true, {78, 327, 22, 17}, FormeCadre::RectangleArrondi},
    {true, {114, 328, 21, 15}, true, {112, 327, 23, 17}, FormeCadre::RectangleArrondi},
    {true, {44, 304, 19, 13}, true, {40, 302, 23, 17}, FormeCadre::RectangleArrondi},
    {true, {78, 302, 21, 17}, true, {78, 302, 21, 17}, FormeCadre::RectangleArrondi},
    {true, {114, 302, 21, 17}, true, {114, 302, 21, 17}, FormeCadre::RectangleArrondi},
    {true, {44, 278, 21, 15}, true, {42, 276, 23, 17}, FormeCadre::RectangleArrondi},
    {true, {78, 278, 21, 15}, true, {76, 276, 23, 17}, FormeCadre::RectangleArrondi},
    {true, {114, 278, 21, 15}, true, {112, 276, 23, 17}, FormeCadre::RectangleArrondi},
    {true, {43, 277, 21, 15}, true, {44, 278, 19, 13}, FormeCadre::RectangleArrondi},
    {true, {78, 278, 21, 15}, true, {78, 278, 19, 13}, FormeCadre::RectangleArrondi},
    {true, {114, 278, 21, 15}, true, {114, 278, 19, 13}, FormeCadre::RectangleArrondi},
    {true, {44, 304, 19, 13}, true, {42, 304, 19, 13}, FormeCadre::RectangleArrondi},
    {true, {78, 302, 21, 17}, true, {79, 304, 19, 13}, FormeCadre::RectangleArrondi},
    {true, {114, 302, 21, 17}, true, {115, 304, 19, 13}, FormeCadre::RectangleArrondi},
    {true, {44, 328, 19, 15}, true, {44, 329, 19, 13}, FormeCadre::RectangleArrondi},
    {true, {78, 328, 21, 15}, true, {79, 329, 19, 13}, FormeCadre::RectangleArrondi},
    {true, {114, 328, 21, 15}, true, {114, 329, 19, 13}, FormeCadre::RectangleArrondi},
    {true, {48, 254, 15, 17}, true, {46, 254, 17, 15}, FormeCadre::RectangleArrondi},
    {true, {152, 256, 15, 15}, true, {150, 254, 17, 15}, FormeCadre::RectangleArrondi},
    {true, {48, 236, 15, 15}, true, {46, 236, 17, 15}, FormeCadre::RectangleArrondi},
    {true, {152, 236, 15, 15}, true, {150, 236, 17, 15}, FormeCadre::RectangleArrondi},
    {true, {148, 398, 22, 12}, true, {148, 396, 23, 15}, FormeCadre::RectangleArrondi},
    {true, {150, 278, 19, 31}, true, {148, 278, 23, 31}, FormeCadre::RectangleArrondi},
    {true, {344, 0, 33, 19}, true, {343, 0, 28, 21}, FormeCadre::RectangleArrondi},
    {true, {114, 354, 21, 15}, true, {114, 354, 21, 15}, FormeCadre::RectangleArrondi},
    {true, {150, 338, 21, 11}, true, {149, 337, 21, 12}, FormeCadre::RectangleArrondi},
}};

// Paired in reversed row order like K5437, except slot 17, whose first rectangle is 72,392,27,23
// against slot 2's 74,392,25,23. Slot 25 is written as {}. It therefore sets neither flag nor
// shape and keeps whatever PlaceTouche's members default to; K66 does the same.
const std::array<PlaceTouche, 28> kTouchesK65 = {{
    {true, {72, 422, 25, 23}, true, {72, 422, 27, 23}, FormeCadre::RectangleArrondi},
    {true, {40, 392, 25, 23}, true, {38, 392, 29, 25}, FormeCadre::RectangleArrondi},
    {true, {74, 392, 25, 23}, true, {72, 392, 27, 25}, FormeCadre::RectangleArrondi},
    {true, {106, 392, 25, 23}, true, {104, 392, 29, 25}, FormeCadre::RectangleArrondi},
    {true, {40, 362, 25, 23}, true, {38, 362, 29, 25}, FormeCadre::RectangleArrondi},
    {true, {74, 364, 25, 21}, true, {72, 362, 27, 25}, FormeCadre::RectangleArrondi},
    {true, {106, 362, 25, 23}, true, {104, 362, 29, 25}, FormeCadre::RectangleArrondi},
    {true, {40, 332, 25, 23}, true, {38, 332, 29, 25}, FormeCadre::RectangleArrondi},
    {true, {72, 332, 25, 23}, true, {72, 332, 27, 25}, FormeCadre::RectangleArrondi},
    {true, {106, 332, 27, 23}, true, {104, 332, 29, 25}, FormeCadre::RectangleArrondi},
    {true, {40, 332, 25, 23}, true, {40, 334, 25, 21}, FormeCadre::RectangleArrondi},
    {true, {72, 332, 25, 23}, true, {74, 334, 24, 22}, FormeCadre::RectangleArrondi},
    {true, {106, 332, 27, 23}, true, {106, 334, 25, 21}, FormeCadre::RectangleArrondi},
    {true, {40, 362, 25, 23}, true, {40, 364, 25, 21}, FormeCadre::RectangleArrondi},
    {true, {74, 364, 25, 21}, true, {73, 364, 25, 21}, FormeCadre::RectangleArrondi},
    {true, {106, 362, 25, 23}, true, {107, 364, 25, 21}, FormeCadre::RectangleArrondi},
    {true, {40, 392, 25, 23}, true, {40, 394, 25, 21}, FormeCadre::RectangleArrondi},
    {true, {72, 392, 27, 23}, true, {73, 394, 25, 21}, FormeCadre::RectangleArrondi},
    {true, {106, 392, 25, 23}, true, {106, 394, 25, 21}, FormeCadre::RectangleArrondi},
    {true, {40, 312, 15, 15}, true, {38, 312, 17, 15}, FormeCadre::RectangleArrondi},
    {true, {150, 312, 15, 15}, true, {148, 312, 17, 15}, FormeCadre::RectangleArrondi},
    {true, {56, 298, 17, 15}, true, {56, 298, 17, 15}, FormeCadre::RectangleArrondi},
    {true, {132, 298, 15, 15}, true, {130, 298, 17, 15}, FormeCadre::RectangleArrondi},
    {true, {140, 18, 16, 12}, true, {140, 16, 17, 15}, FormeCadre::RectangleArrondi},
    {true, {140, 398, 25, 49}, true, {138, 398, 27, 47}, FormeCadre::RectangleArrondi},
    {},
    {true, {106, 422, 27, 23}, true, {104, 422, 29, 23}, FormeCadre::RectangleArrondi},
    {true, {140, 354, 25, 17}, true, {139, 353, 25, 16}, FormeCadre::RectangleArrondi},
}};

// Paired like K54: slots 10 to 18 reuse the first rectangles of slots 1 to 9 in order. Slots 10 to
// 18 also share one second-rectangle size, 25 by 21 in the last two values. Slot 25 is left as {}.
const std::array<PlaceTouche, 28> kTouchesK66 = {{
    {true, {76, 408, 27, 23}, true, {76, 408, 29, 24}, FormeCadre::RectangleArrondi},
    {true, {42, 382, 27, 21}, true, {42, 380, 29, 24}, FormeCadre::RectangleArrondi},
    {true, {76, 382, 27, 21}, true, {76, 380, 29, 24}, FormeCadre::RectangleArrondi},
    {true, {110, 382, 27, 21}, true, {110, 380, 29, 24}, FormeCadre::RectangleArrondi},
    {true, {42, 354, 27, 21}, true, {42, 352, 29, 24}, FormeCadre::RectangleArrondi},
    {true, {76, 354, 27, 21}, true, {76, 352, 29, 24}, FormeCadre::RectangleArrondi},
    {true, {110, 354, 27, 21}, true, {110, 352, 29, 24}, FormeCadre::RectangleArrondi},
    {true, {42, 328, 27, 21}, true, {42, 324, 29, 24}, FormeCadre::RectangleArrondi},
    {true, {76, 328, 27, 21}, true, {76, 324, 29, 24}, FormeCadre::RectangleArrondi},
    {true, {110, 326, 27, 23}, true, {110, 324, 29, 24}, FormeCadre::RectangleArrondi},
    {true, {42, 382, 27, 21}, true, {44, 382, 25, 21}, FormeCadre::RectangleArrondi},
    {true, {76, 382, 27, 21}, true, {78, 382, 25, 21}, FormeCadre::RectangleArrondi},
    {true, {110, 382, 27, 21}, true, {112, 382, 25, 21}, FormeCadre::RectangleArrondi},
    {true, {42, 354, 27, 21}, true, {44, 354, 25, 21}, FormeCadre::RectangleArrondi},
    {true, {76, 354, 27, 21}, true, {78, 354, 25, 21}, FormeCadre::RectangleArrondi},
    {true, {110, 354, 27, 21}, true, {112, 354, 25, 21}, FormeCadre::RectangleArrondi},
    {true, {42, 328, 27, 21}, true, {44, 326, 25, 21}, FormeCadre::RectangleArrondi},
    {true, {76, 328, 27, 21}, true, {78, 326, 25, 21}, FormeCadre::RectangleArrondi},
    {true, {110, 326, 27, 23}, true, {112, 326, 25, 21}, FormeCadre::RectangleArrondi},
    {true, {44, 306, 15, 15}, true, {43, 305, 15, 15}, FormeCadre::RectangleArrondi},
    {true, {156, 306, 15, 15}, true, {154, 306, 15, 15}, FormeCadre::RectangleArrondi},
    {true, {60, 292, 15, 15}, true, {60, 291, 15, 15}, FormeCadre::RectangleArrondi},
    {true, {138, 292, 15, 15}, true, {138, 291, 15, 15}, FormeCadre::RectangleArrondi},
    {true, {144, 328, 26, 14}, true, {146, 326, 23, 15}, FormeCadre::RectangleArrondi},
    {true, {146, 388, 25, 43}, true, {146, 387, 23, 44}, FormeCadre::RectangleArrondi},
    {},
    {true, {288, 254, 21, 15}, true, {248, 252, 21, 15}, FormeCadre::RectangleArrondi},
    {true, {44, 410, 25, 19}, true, {42, 408, 29, 24}, FormeCadre::RectangleArrondi},
}};

// Paired like K54, with slot 10's first rectangle slightly wider (59,496,27,23 against slot 1's
// 60,496,25,23). Slot 25 is the only entry in any table written with its first flag false and an
// empty first rectangle. It still sets the second flag, the second rectangle and the shape.
const std::array<PlaceTouche, 28> kTouchesK76 = {{
    {true, {90, 526, 25, 23}, true, {90, 526, 25, 23}, FormeCadre::RectangleArrondi},
    {true, {60, 496, 25, 23}, true, {60, 496, 25, 21}, FormeCadre::RectangleArrondi},
    {true, {90, 496, 25, 23}, true, {90, 496, 25, 21}, FormeCadre::RectangleArrondi},
    {true, {120, 496, 25, 23}, true, {120, 496, 25, 23}, FormeCadre::RectangleArrondi},
    {true, {60, 466, 25, 23}, true, {60, 466, 25, 21}, FormeCadre::RectangleArrondi},
    {true, {92, 466, 23, 23}, true, {90, 466, 25, 23}, FormeCadre::RectangleArrondi},
    {true, {120, 466, 25, 23}, true, {120, 466, 25, 23}, FormeCadre::RectangleArrondi},
    {true, {60, 436, 25, 23}, true, {60, 436, 25, 21}, FormeCadre::RectangleArrondi},
    {true, {90, 436, 25, 23}, true, {90, 436, 25, 23}, FormeCadre::RectangleArrondi},
    {true, {120, 436, 25, 23}, true, {120, 436, 25, 23}, FormeCadre::RectangleArrondi},
    {true, {59, 496, 27, 23}, true, {62, 498, 21, 17}, FormeCadre::RectangleArrondi},
    {true, {90, 496, 25, 23}, true, {92, 498, 22, 18}, FormeCadre::RectangleArrondi},
    {true, {120, 496, 25, 23}, true, {122, 498, 21, 19}, FormeCadre::RectangleArrondi},
    {true, {60, 466, 25, 23}, true, {62, 468, 21, 17}, FormeCadre::RectangleArrondi},
    {true, {92, 466, 23, 23}, true, {92, 468, 21, 19}, FormeCadre::RectangleArrondi},
    {true, {120, 466, 25, 23}, true, {122, 468, 21, 19}, FormeCadre::RectangleArrondi},
    {true, {60, 436, 25, 23}, true, {62, 438, 21, 17}, FormeCadre::RectangleArrondi},
    {true, {90, 436, 25, 23}, true, {92, 438, 21, 19}, FormeCadre::RectangleArrondi},
    {true, {120, 436, 25, 23}, true, {122, 438, 21, 19}, FormeCadre::RectangleArrondi},
    {true, {132, 324, 19, 15}, true, {132, 325, 17, 13}, FormeCadre::RectangleArrondi},
    {true, {158, 324, 17, 15}, true, {158, 325, 17, 13}, FormeCadre::RectangleArrondi},
    {true, {82, 324, 17, 15}, true, {82, 325, 17, 13}, FormeCadre::RectangleArrondi},
    {true, {106, 324, 19, 15}, true, {106, 325, 19, 13}, FormeCadre::RectangleArrondi},
    {true, {30, 466, 26, 22}, true, {30, 466, 25, 21}, FormeCadre::RectangleArrondi},
    {true, {150, 496, 25, 37}, true, {150, 494, 25, 39}, FormeCadre::RectangleArrondi},
    {false, Rect{}, true, {286, 462, 29, 23}, FormeCadre::RectangleArrondi},
    {true, {250, 360, 27, 23}, true, {286, 362, 29, 23}, FormeCadre::RectangleArrondi},
    {true, {32, 436, 23, 23}, true, {31, 437, 23, 20}, FormeCadre::RectangleArrondi},
}};

// Used only by the scanner layout, never by a model code. Slots 19, 20 and 24 are the only Cercle
// frames in all the tables; every other written slot uses RectangleArrondi. Slots 14 to 18 are 33
// by 33 in both rectangles.
const std::array<PlaceTouche, 28> kTouchesGorvath = {{
    {true, {458, 242, 33, 23}, true, {457, 240, 31, 27}, FormeCadre::RectangleArrondi},
    {true, {416, 212, 33, 23}, true, {414, 210, 35, 25}, FormeCadre::RectangleArrondi},
    {true, {458, 212, 33, 23}, true, {455, 210, 35, 25}, FormeCadre::RectangleArrondi},
    {true, {498, 212, 33, 23}, true, {498, 210, 35, 25}, FormeCadre::RectangleArrondi},
    {true, {416, 180, 33, 25}, true, {414, 180, 35, 25}, FormeCadre::RectangleArrondi},
    {true, {458, 180, 33, 25}, true, {456, 180, 34, 25}, FormeCadre::RectangleArrondi},
    {true, {498, 180, 33, 25}, true, {498, 180, 35, 25}, FormeCadre::RectangleArrondi},
    {true, {416, 150, 33, 25}, true, {414, 150, 35, 25}, FormeCadre::RectangleArrondi},
    {true, {458, 150, 33, 23}, true, {456, 150, 34, 25}, FormeCadre::RectangleArrondi},
    {true, {498, 150, 33, 23}, true, {497, 150, 36, 25}, FormeCadre::RectangleArrondi},
    {true, {415, 101, 31, 19}, true, {413, 99, 35, 19}, FormeCadre::RectangleArrondi},
    {true, {458, 100, 31, 19}, true, {456, 99, 34, 20}, FormeCadre::RectangleArrondi},
    {true, {416, 126, 31, 17}, true, {414, 125, 35, 19}, FormeCadre::RectangleArrondi},
    {true, {458, 126, 31, 17}, true, {456, 124, 35, 21}, FormeCadre::RectangleArrondi},
    {true, {324, 86, 33, 33}, true, {323, 88, 33, 33}, FormeCadre::RectangleArrondi},
    {true, {356, 86, 33, 33}, true, {355, 88, 33, 33}, FormeCadre::RectangleArrondi},
    {true, {288, 120, 33, 33}, true, {289, 120, 33, 33}, FormeCadre::RectangleArrondi},
    {true, {324, 118, 33, 33}, true, {323, 120, 33, 33}, FormeCadre::RectangleArrondi},
    {true, {356, 118, 33, 33}, true, {355, 120, 33, 33}, FormeCadre::RectangleArrondi},
    {true, {88, 312, 21, 21}, true, {86, 311, 27, 25}, FormeCadre::Cercle},
    {true, {158, 312, 21, 21}, true, {156, 311, 27, 25}, FormeCadre::Cercle},
    {true, {414, 42, 21, 17}, true, {414, 40, 23, 21}, FormeCadre::RectangleArrondi},
    {true, {510, 42, 21, 17}, true, {508, 40, 23, 21}, FormeCadre::RectangleArrondi},
    {true, {498, 100, 31, 19}, true, {499, 99, 33, 21}, FormeCadre::RectangleArrondi},
    {true, {124, 328, 21, 21}, true, {122, 326, 25, 25}, FormeCadre::Cercle},
    {true, {498, 124, 33, 19}, true, {497, 125, 35, 20}, FormeCadre::RectangleArrondi},
    {true, {416, 242, 31, 23}, true, {416, 240, 33, 27}, FormeCadre::RectangleArrondi},
    {true, {344, 388, 28, 20}, true, {344, 388, 28, 20}, FormeCadre::RectangleArrondi},
}};


// Builds the layout for code 1. DispositionParCode stores it at index 0, so the code here must
// stay one above its place in that array.
DispositionTerminal K31()
{
    DispositionTerminal d;
    d.code = 1;
    d.largeurTwips = 9200;
    d.hauteurTwips = 3100;
    d.image = {-18, -16, 645, 208};
    d.nbLignes = 4;
    // Index 0 of lignes is an empty Rect, so the rows are read from 1 to nbLignes (here 1 to 4).
    // Slots past nbLignes are left at Rect{} as well. The second values step by 22: 38, 60, 82,
    // 104.
    d.lignes = {{Rect{}, Rect{401, 38, 149, 23}, Rect{401, 60, 149, 23}, Rect{401, 82, 149, 23}, Rect{401, 104, 149, 23}}};
    d.police = "Courier New";
    // Font size and weight follow the row count. The four-row models use 11 and bold, the
    // eight-row models 9 and not bold, and the twenty-row models 7, not bold, with the Terminal
    // font.
    d.taillePoints = 11;
    d.gras = true;
    // K76 raises this to 24 and K66 to 20; every other layout keeps 16.
    d.longueurMax = 16;
    d.touches = kTouchesK31;
    return d;
}

// Code 2, stored at index 1 of DispositionParCode's array.
DispositionTerminal K42()
{
    DispositionTerminal d;
    d.code = 2;
    d.largeurTwips = 3400;
    d.hauteurTwips = 6800;
    d.image = {-10, -26, 242, 559};
    d.nbLignes = 4;
    // Rows step by 22 in their second value (81, 103, 125, 147), the same step as K31 but starting
    // lower.
    d.lignes = {{Rect{}, Rect{36, 81, 149, 23}, Rect{36, 103, 149, 23}, Rect{36, 125, 149, 23}, Rect{36, 147, 149, 23}}};
    d.police = "Courier New";
    d.taillePoints = 11;
    d.gras = true;
    d.longueurMax = 16;
    d.touches = kTouchesK42;
    return d;
}

// Code 3, stored at index 2.
DispositionTerminal K43()
{
    DispositionTerminal d;
    d.code = 3;
    d.largeurTwips = 3150;
    d.hauteurTwips = 8000;
    d.image = {-24, -24, 238, 559};
    d.nbLignes = 4;
    // Rows here step by 20 while their fourth value is 22. K42 steps by 22 with 23.
    d.lignes = {{Rect{}, Rect{30, 72, 149, 22}, Rect{30, 92, 149, 22}, Rect{30, 112, 149, 22}, Rect{30, 132, 149, 22}}};
    d.police = "Courier New";
    d.taillePoints = 11;
    d.gras = true;
    d.longueurMax = 16;
    d.touches = kTouchesK43;
    return d;
}

// Code 4, the first of the eight-row layouts. K5437 copies its lignes exactly and differs in code,
// width, picture values and key table.
DispositionTerminal K54()
{
    DispositionTerminal d;
    d.code = 4;
    d.largeurTwips = 3400;
    d.hauteurTwips = 8145;
    d.image = {-14, -24, 242, 559};
    d.nbLignes = 8;
    // Row starts go 79, 95, 111, then 128, 145, 162, 179, 196. That is a step of 16 for the first
    // two gaps and 17 after, so rows that follow one another are not evenly spaced.
    d.lignes = {{Rect{}, Rect{46, 79, 121, 20}, Rect{46, 95, 121, 20}, Rect{46, 111, 121, 20}, Rect{46, 128, 121, 20}, Rect{46, 145, 121, 20}, Rect{46, 162, 121, 20}, Rect{46, 179, 121, 20}, Rect{46, 196, 121, 20}}};
    d.police = "Courier New";
    d.taillePoints = 9;
    d.gras = false;
    d.longueurMax = 16;
    d.touches = kTouchesK54;
    return d;
}

// Code 5. Only largeurTwips (3300 against 3400), the picture values and the key table separate it
// from K54.
DispositionTerminal K5437()
{
    DispositionTerminal d;
    d.code = 5;
    d.largeurTwips = 3300;
    d.hauteurTwips = 8145;
    d.image = {-6, -14, 242, 559};
    d.nbLignes = 8;
    d.lignes = {{Rect{}, Rect{46, 79, 121, 20}, Rect{46, 95, 121, 20}, Rect{46, 111, 121, 20}, Rect{46, 128, 121, 20}, Rect{46, 145, 121, 20}, Rect{46, 162, 121, 20}, Rect{46, 179, 121, 20}, Rect{46, 196, 121, 20}}};
    d.police = "Courier New";
    d.taillePoints = 9;
    d.gras = false;
    d.longueurMax = 16;
    d.touches = kTouchesK5437;
    return d;
}

// Code 6, index 5. It is the first layout to use the Terminal font.
DispositionTerminal K65()
{
    DispositionTerminal d;
    d.code = 6;
    d.largeurTwips = 3150;
    d.hauteurTwips = 9000;
    d.image = {-25, -3, 266, 589};
    d.nbLignes = 20;
    // Twenty rows step by 11 from 58 to 267: (267 - 58) / 11 + 1 = 20, which matches nbLignes.
    // Adding or removing a row means changing both.
    d.lignes = {{Rect{}, Rect{52, 58, 104, 13}, Rect{52, 69, 104, 13}, Rect{52, 80, 104, 13}, Rect{52, 91, 104, 13}, Rect{52, 102, 104, 13}, Rect{52, 113, 104, 13}, Rect{52, 124, 104, 13}, Rect{52, 135, 104, 13}, Rect{52, 146, 104, 13}, Rect{52, 157, 104, 13}, Rect{52, 168, 104, 13}, Rect{52, 179, 104, 13}, Rect{52, 190, 104, 13}, Rect{52, 201, 104, 13}, Rect{52, 212, 104, 13}, Rect{52, 223, 104, 13}, Rect{52, 234, 104, 13}, Rect{52, 245, 104, 13}, Rect{52, 256, 104, 13}, Rect{52, 267, 104, 13}}};
    d.police = "Terminal";
    d.taillePoints = 7;
    d.gras = false;
    d.longueurMax = 16;
    d.touches = kTouchesK65;
    return d;
}

// Code 7, index 6. It has the same twips sizes as K65 (3150 by 9000) and the same row steps. Its
// rows start at 28 with 150 as the third value, instead of 52 and 104.
DispositionTerminal K76()
{
    DispositionTerminal d;
    d.code = 7;
    d.largeurTwips = 3150;
    d.hauteurTwips = 9000;
    d.image = {-27, -3, 266, 589};
    d.nbLignes = 20;
    d.lignes = {{Rect{}, Rect{28, 58, 150, 13}, Rect{28, 69, 150, 13}, Rect{28, 80, 150, 13}, Rect{28, 91, 150, 13}, Rect{28, 102, 150, 13}, Rect{28, 113, 150, 13}, Rect{28, 124, 150, 13}, Rect{28, 135, 150, 13}, Rect{28, 146, 150, 13}, Rect{28, 157, 150, 13}, Rect{28, 168, 150, 13}, Rect{28, 179, 150, 13}, Rect{28, 190, 150, 13}, Rect{28, 201, 150, 13}, Rect{28, 212, 150, 13}, Rect{28, 223, 150, 13}, Rect{28, 234, 150, 13}, Rect{28, 245, 150, 13}, Rect{28, 256, 150, 13}, Rect{28, 267, 150, 13}}};
    d.police = "Terminal";
    d.taillePoints = 7;
    d.gras = false;
    // The highest maximum length of all layouts.
    d.longueurMax = 24;
    d.touches = kTouchesK76;
    return d;
}

// Code 8. It comes last in DispositionParCode's array although its name sorts before K76, because
// the index is the code minus one and K76 is code 7.
DispositionTerminal K66()
{
    DispositionTerminal d;
    d.code = 8;
    d.largeurTwips = 3300;
    d.hauteurTwips = 9100;
    d.image = {-20, -18, 266, 689};
    d.nbLignes = 20;
    // Rows start at 47 rather than 58 and still step by 11, ending at 256.
    d.lignes = {{Rect{}, Rect{45, 47, 127, 13}, Rect{45, 58, 127, 13}, Rect{45, 69, 127, 13}, Rect{45, 80, 127, 13}, Rect{45, 91, 127, 13}, Rect{45, 102, 127, 13}, Rect{45, 113, 127, 13}, Rect{45, 124, 127, 13}, Rect{45, 135, 127, 13}, Rect{45, 146, 127, 13}, Rect{45, 157, 127, 13}, Rect{45, 168, 127, 13}, Rect{45, 179, 127, 13}, Rect{45, 190, 127, 13}, Rect{45, 201, 127, 13}, Rect{45, 212, 127, 13}, Rect{45, 223, 127, 13}, Rect{45, 234, 127, 13}, Rect{45, 245, 127, 13}, Rect{45, 256, 127, 13}}};
    d.police = "Terminal";
    d.taillePoints = 7;
    d.gras = false;
    d.longueurMax = 20;
    d.touches = kTouchesK66;
    return d;
}

// Code 0 lies outside DispositionParCode's range of 1 to 8, so this layout is reached only through
// DispositionScanner.
DispositionTerminal Scanner()
{
    DispositionTerminal d;
    d.code = 0;
    d.largeurTwips = 4005;
    d.hauteurTwips = 6870;
    d.image = {0, -2, 264, 439};
    d.nbLignes = 8;
    // The first four rows sit in one column at 66, stepping by 20. Rows 5 to 8 use other first
    // values (432, 464, 448, 448), and their second values do not rise with row order: row 5 has
    // 368, row 6 has 264.
    d.lignes = {{Rect{}, Rect{66, 222, 135, 21}, Rect{66, 242, 135, 21}, Rect{66, 262, 135, 21}, Rect{66, 282, 135, 21}, Rect{432, 368, 135, 21}, Rect{464, 264, 135, 21}, Rect{448, 296, 135, 21}, Rect{448, 328, 135, 21}}};
    d.police = "Courier New";
    // The fractional 9.75 means taillePoints holds a non-integer size; the other builders happen
    // to pass whole numbers.
    d.taillePoints = 9.75;
    d.gras = false;
    d.longueurMax = 16;
    d.touches = kTouchesGorvath;
    return d;
}
}

const DispositionTerminal* DispositionParCode(int code)
{
    // A function-local static, so the eight builders run once, on the first call, and every later
    // call returns a pointer into the same array for the rest of the program. The order must
    // follow the codes 1 to 8.
    static const DispositionTerminal kDispositions[] = {K31(), K42(), K43(), K54(), K5437(), K65(), K76(), K66()};
    // Any code outside 1 to 8 gives nullptr, including the scanner's 0 and negative values, so
    // callers must check the result.
    if (code < 1 || code > 8)
        return nullptr;
    // For example, code 3 gives &kDispositions[2], the K43 layout, whose own code field is also 3.
    return &kDispositions[code - 1];
}

const DispositionTerminal& DispositionScanner()
{
    // Built once like DispositionParCode's array. A reference is returned because this layout is
    // always present.
    static const DispositionTerminal kScanner = Scanner();
    return kScanner;
}
