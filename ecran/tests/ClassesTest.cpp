/*
 * Unit tests pin the starting values, ownership and setter rules of the screen parts and the key
 * table. Lines and fields are numbered 1 to 25. A part set to null is rebuilt with its class
 * defaults on the next access.
 */
#include <gtest/gtest.h>

#include "ecran/cEcran.h"
#include "platform/text/BasicErrors.h"

using namespace ravlin::ecran;
using ravlin::text::OverflowError;

// Line k and field k of a new screen start on row k-1; indexes run 1 to 25, so 0 and 26 throw
// SubscriptError.
TEST(Classes, NewScreenHasItsInitialValues) {
    auto e = std::make_shared<cEcran>();
    EXPECT_EQ(e->MonAffichage(7)->GetY(), 6);
    EXPECT_EQ(e->MonChamps(25)->GetY(), 24);
    EXPECT_EQ(e->MonAffichage(1)->GetY(), 0);
    EXPECT_EQ(e->lBeep, 1);
    EXPECT_EQ(e->iEffacement, 1);
    EXPECT_EQ(e->iTypelecteur, 0);
    EXPECT_FALSE(e->hasMesTouches());
    EXPECT_FALSE(e->hasMonActivationSaisie());
    EXPECT_THROW(e->MonAffichage(0), ravlin::text::SubscriptError);
    EXPECT_THROW(e->MonChamps(26), ravlin::text::SubscriptError);
}

TEST(Classes, EmptiedPartIsRecreatedWithClassDefaults) {
    auto e = std::make_shared<cEcran>();
    e->MonAffichage(7)->sTexte = "X";
    e->setMonAffichage(7, nullptr);
    EXPECT_FALSE(e->hasMonAffichage(7));
    EXPECT_EQ(e->MonAffichage(7)->GetY(), 0);
    EXPECT_EQ(e->MonAffichage(7)->sTexte, "");
    e->MesTouches()->i3 = 1;
    e->setMesTouches(nullptr);
    EXPECT_EQ(e->MesTouches()->i3, 0);
}

// Parts are held by shared_ptr, so the line outlives screen e, and setMonAffichage stores the same
// object in the other screen, not a copy.
TEST(Classes, PartsAreSharedAndOutliveTheirScreen) {
    std::shared_ptr<cAffichage> held;
    auto other = std::make_shared<cEcran>();
    {
        auto e = std::make_shared<cEcran>();
        held = e->MonAffichage(2);
        held->sTexte = "kept";
        other->setMonAffichage(5, e->MonAffichage(2));
    }
    EXPECT_EQ(held->sTexte, "kept");
    EXPECT_EQ(other->MonAffichage(5).get(), held.get());
    // Two owners remain, held and slot 5 of other; e's own reference went away with e.
    EXPECT_EQ(held.use_count(), 2);
}

TEST(Classes, NewInputActivationHasItsInitialValues) {
    cActivationSaisie s;
    EXPECT_EQ(s.iLaser, 1);
    EXPECT_EQ(s.lClavier, 1);
    EXPECT_EQ(s.lTypeTexte, 1);
    EXPECT_EQ(s.GetSpace(), 1);
    // All six bar-code slots start at 32, and slot 7, outside 1 to 6, throws std::out_of_range.
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(s.codesBarresPossible(n), 32);
    EXPECT_EQ(s.sDefautChar, "_");
    EXPECT_EQ(s.iMaximum, 0);
    EXPECT_THROW(s.codesBarresPossible(7), std::out_of_range);
}

// Positions and lengths are int16: -32768 to 32767 are accepted, and anything outside throws
// OverflowError and leaves the previous value in place.
TEST(Classes, PositionSettersRejectValuesOutside16Bits) {
    cAffichage a;
    cChamps c;
    cActivationSaisie s;
    a.SetX(12);
    EXPECT_THROW(a.SetX(40000), OverflowError);
    EXPECT_EQ(a.GetX(), 12);
    a.SetX(-1);
    EXPECT_EQ(a.GetX(), -1);
    EXPECT_THROW(a.SetY(-32769), OverflowError);
    a.SetY(-32768);
    EXPECT_EQ(a.GetY(), -32768);
    c.SetLongueur(6);
    EXPECT_THROW(c.SetLongueur(32768), OverflowError);
    EXPECT_EQ(c.GetLongueur(), 6);
    EXPECT_THROW(c.SetX(100000), OverflowError);
    EXPECT_THROW(s.SetY(70000), OverflowError);
    s.SetX(32767);
    EXPECT_EQ(s.GetX(), 32767);
}

// ActiveTouchesSaisie turns on iShift and iPoint; DesactiveTouchesSaisie clears iLaser, iShift,
// iPoint and the space setting, while limits and default texts stay.
TEST(Classes, InputSwitchesTouchOnlyTheirFourSettings) {
    cActivationSaisie s;
    s.iMaximum = 9;
    s.iMinimum = 2;
    s.sDefaut = "abc";
    s.ActiveTouchesSaisie();
    EXPECT_EQ(s.iShift, 1);
    EXPECT_EQ(s.iPoint, 1);
    s.DesactiveTouchesSaisie();
    EXPECT_EQ(s.iLaser, 0);
    EXPECT_EQ(s.iShift, 0);
    EXPECT_EQ(s.iPoint, 0);
    EXPECT_EQ(s.GetSpace(), 0);
    EXPECT_EQ(s.iMaximum, 9);
    EXPECT_EQ(s.iMinimum, 2);
    EXPECT_EQ(s.sDefaut, "abc");
    EXPECT_EQ(s.sDefautChar, "_");
}

// The function-key switches change all 25 flags and none of the menu targets.
TEST(Classes, KeySwitchesLeaveTargets) {
    cTouches t;
    t.iMenuSi5 = 12;
    t.iMenuSiESC = 3;
    t.ActiveTouchesFonction();
    for (int k = 0; k < cTouches::kNbTouches; ++k) EXPECT_EQ(t.flag(k), 1) << k;
    t.DesactiveTouchesFonction();
    for (int k = 0; k < cTouches::kNbTouches; ++k) EXPECT_EQ(t.flag(k), 0) << k;
    EXPECT_EQ(t.iMenuSi5, 12);
    EXPECT_EQ(t.iMenuSiESC, 3);
}

TEST(Classes, KeyPropertiesByName) {
    cTouches t;
    t.iMenuSiF3 = 42;
    EXPECT_EQ(t.getProperty("iMenuSiF3"), 42);
    t.setProperty("i7", 1);
    EXPECT_EQ(t.i7, 1);
    // Names built at run time as the designer and the runtime controls build them.
    for (int k = 0; k <= 9; ++k) t.setProperty("iMenuSi" + std::to_string(k), 100 + k);
    for (int k = 1; k <= 9; ++k) t.setProperty("iF" + std::to_string(k), k);
    EXPECT_EQ(t.iMenuSi0, 100);
    EXPECT_EQ(t.iMenuSi9, 109);
    EXPECT_EQ(t.iF9, 9);
    // Escape's target is spelled "iMenuSiESC" but its flag "iEsc"; each spelling reaches its own
    // member.
    t.setProperty("iMenuSiESC", 7);
    t.setProperty("iEsc", 1);
    t.setProperty("iMenuSiFlecheBas", 8);
    EXPECT_EQ(t.iMenuSiESC, 7);
    EXPECT_EQ(t.iEsc, 1);
    EXPECT_EQ(t.iMenuSiFlecheBas, 8);
    // Each of the 50 names reaches its own member and no other.
    for (int k = 0; k < cTouches::kNbTouches; ++k) {
        cTouches u;
        // Setting one key's two names on a fresh object must leave the other 24 keys at 0, so a
        // row pointing at the wrong member fails here.
        u.setProperty(cTouches::flagName(k), 1);
        u.setProperty(cTouches::targetName(k), 2);
        for (int j = 0; j < cTouches::kNbTouches; ++j) {
            EXPECT_EQ(u.flag(j), j == k ? 1 : 0) << cTouches::flagName(k);
            EXPECT_EQ(u.target(j), j == k ? 2 : 0) << cTouches::targetName(k);
        }
    }
    // The names callers build at run time, spelled out.
    const char* const flags[] = {"i0", "i1", "i2", "i3", "i4", "i5", "i6", "i7", "i8", "i9", "iF1", "iF2", "iF3",
                                 "iF4", "iF5", "iF6", "iF7", "iF8", "iF9", "iFlecheGauche", "iFlecheDroite",
                                 "iFlecheHaut", "iFlecheBas", "iEsc", "iEntree"};
    const char* const targets[] = {"iMenuSi0", "iMenuSi1", "iMenuSi2", "iMenuSi3", "iMenuSi4", "iMenuSi5", "iMenuSi6",
                                   "iMenuSi7", "iMenuSi8", "iMenuSi9", "iMenuSiF1", "iMenuSiF2", "iMenuSiF3",
                                   "iMenuSiF4", "iMenuSiF5", "iMenuSiF6", "iMenuSiF7", "iMenuSiF8", "iMenuSiF9",
                                   "iMenuSiFlecheGauche", "iMenuSiFlecheDroite", "iMenuSiFlecheHaut",
                                   "iMenuSiFlecheBas", "iMenuSiESC", "iMenuSiEntree"};
    for (int k = 0; k < cTouches::kNbTouches; ++k) {
        EXPECT_EQ(cTouches::flagName(k), flags[k]);
        EXPECT_EQ(cTouches::targetName(k), targets[k]);
    }
    // Digit keys stop at 9 and F keys start at 1, so these names are unknown; 40000 does not fit
    // int16.
    EXPECT_THROW(t.getProperty("iMenuSi10"), UnknownPropertyError);
    EXPECT_THROW(t.setProperty("iF0", 1), UnknownPropertyError);
    EXPECT_THROW(t.setProperty("i1", 40000), OverflowError);
    // lBeep is a screen member, so the key table does not know it.
    EXPECT_FALSE(cTouches::isProperty("lBeep"));
}
