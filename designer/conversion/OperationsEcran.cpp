/*
 * Rewrites one screen for a shorter or narrower display: its input zone, its fields, its display
 * lines and, going to 4x16, its text types and keys F5 to F9. Applique runs the helpers in a fixed
 * order, steered by a TravailEcran. W is the new column count, and the kept line count decides
 * which lines and fields survive.
 */
#include "OperationsEcran.h"

#include <algorithm>

void OperationsEcran::EffaceLigne(cEcran& e, int k)
{
    auto& l = *e.MonAffichage(k);
    l.sTexte.clear();
    l.lTypeTexte = 0;
    l.SetX(0);
}

void OperationsEcran::EffaceChamp(cEcran& e, int k)
{
    auto& c = *e.MonChamps(k);
    c.SetLongueur(0);
    c.SetX(0);
}

void OperationsEcran::ReinitialiseSaisie(cActivationSaisie& s)
{
    s.iLaser = 1;
    s.lClavier = 1;
    for (int n = 1; n <= 6; ++n)
        s.codesBarresPossible(n) = 32;
    s.iShift = 0;
    s.iPoint = 0;
    s.SetSpace(0);
    s.SetX(0);
    s.SetY(0);
    s.iMinimum = 0;
    s.iMaximum = 0;
    s.iSecret = 0;
    s.iSaisieMasseStandard = 0;
    s.iSaisieMasseRapide = 0;
    s.sDefaut.clear();
    s.lTypeTexte = 0;
    s.lFont = 0;
}

void OperationsEcran::LimiteSaisie(cActivationSaisie& s, int32_t L)
{
    // Example: minimum 10, maximum 40 and L 8 give maximum 8 and minimum 8. With L 16 the maximum
    // becomes 16 and the minimum stays 10.
    int16_t n = s.iMinimum;
    int16_t m = s.iMaximum;
    if (m > L)
        m = static_cast<int16_t>(L);
    if (n > m)
        n = m;
    s.iMinimum = n;
    s.iMaximum = m;
}

void OperationsEcran::LimiteSaisieParLignes(cActivationSaisie& s, int R)
{
    const int32_t r = s.GetY();
    if (r < 0)
        return;
    if (r >= R) {
        ReinitialiseSaisie(s);
        return;
    }
    // The column counts too: a zone that starts late on its row has less room before the end.
    const int32_t c = std::max<int32_t>(s.GetX(), 0);
    // The limit is 16 columns for each row left from this one, less the start column, held to 0 to
    // 64. Row 2, column 5 with R 4 gives 16 × 2 − 5 = 27.
    LimiteSaisie(s, std::clamp<int32_t>(16 * (R - r) - c, 0, 64));
}

void OperationsEcran::LimiteSaisieAuReste(cActivationSaisie& s, int W)
{
    const int32_t c = s.GetX();
    // With W 16, column 10 and maximum 12, the end at 22 is past W, so the maximum becomes 6. A
    // column past W gives 0.
    if (c + s.iMaximum > W)
        LimiteSaisie(s, std::max<int32_t>(W - c, 0));
}

void OperationsEcran::CoupeLigne(cEcran& e, int k, int W)
{
    auto& l = *e.MonAffichage(k);
    // A line starting past W is cleared first, which sets its X to 0 before the cut is measured.
    // With W 16, X 10 and 9 characters, the text is cut to 6.
    if (l.GetX() > W)
        EffaceLigne(e, k);
    const int64_t c = l.GetX();
    if (static_cast<int64_t>(l.sTexte.size()) + c > W)
        l.sTexte.resize(static_cast<size_t>(W - c));
}

void OperationsEcran::CoupeChamp(cEcran& e, int k, int W)
{
    auto& ch = *e.MonChamps(k);
    if (ch.GetX() > W)
        EffaceChamp(e, k);
    const int32_t c = ch.GetX();
    if (c + ch.GetLongueur() > W)
        ch.SetLongueur(W - c);
}

void OperationsEcran::DesactiveF5F9(cTouches& t)
{
    t.iF5 = t.iF6 = t.iF7 = t.iF8 = t.iF9 = 0;
    t.iMenuSiF5 = t.iMenuSiF6 = t.iMenuSiF7 = t.iMenuSiF8 = t.iMenuSiF9 = 0;
}

void OperationsEcran::Applique(cEcran& e, const TravailEcran& t, int W)
{
    const int R = t.lignesGardees;
    auto& s = *e.MonActivationSaisie();
    if (t.limiteLaser && s.iLaser > 2)
        s.iLaser = 2;
    if (t.limiteParLignes)
        LimiteSaisieParLignes(s, R);
    if (t.retrecit) {
        if (s.GetX() > W)
            ReinitialiseSaisie(s);
        LimiteSaisieAuReste(s, W);
    }
    if (t.vers4x16)
        s.lTypeTexte = 0;

    if (t.retrecit)
        for (int k = 1; k <= R; ++k)
            CoupeChamp(e, k, W);
    for (int k = R + 1; k <= t.dernierChampEfface; ++k)
        EffaceChamp(e, k);

    for (int k = 1; k <= R; ++k) {
        if (t.vers4x16)
            e.MonAffichage(k)->lTypeTexte = 0;
        if (t.retrecit)
            CoupeLigne(e, k, W);
    }
    // Lines R + 1 to 20 are cleared; with 20 kept lines none are.
    for (int k = R + 1; k <= 20; ++k)
        EffaceLigne(e, k);

    if (t.vers4x16)
        DesactiveF5F9(*e.MesTouches());
}
