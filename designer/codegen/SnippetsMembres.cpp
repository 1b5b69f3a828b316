/*
 * Builds the Visual Basic sample lines of each member tab as vectors of strings. Each writer mixes
 * fixed code lines with numbered texts taken from the generator state, and with the control name
 * given at construction. The state's model code picks one of two control families. Some writers
 * give the single line "Function unavailable" for one family, OpenRF and GetID write different
 * calls per family, and SendScreen writes one SetLine per display line of the model. GenereOnglet
 * maps a tab number to its writer.
 */
#include "SnippetsMembres.h"

#include "EtatGenerateur.h"
#include "platform/text/BasicNumbers.h"

namespace {
// Comment bars: an apostrophe then 52 stars for the shorter bar and 67 stars for the longer. The
// apostrophe makes each bar a Visual Basic comment line.
const std::string kBarreA = "'" + std::string(52, '*');
const std::string kBarreB = "'" + std::string(67, '*');
const std::string kIndisponible = "Function unavailable";
// A single space stands for each blank line of a snippet.
const std::string kBlanc = " ";
}  // namespace

// Only references are kept. The state is read each time a writer runs, so a changed model shows in
// the next call, and the name string has to outlive this object.
SnippetsMembres::SnippetsMembres(const EtatGenerateur& etat, const std::string& sNomControle)
    : etat_(etat), ctl_(sNomControle)
{
}

bool SnippetsMembres::famille24() const
{
    return Famille24GHz(etat_.iModele);
}

const std::string& SnippetsMembres::texte(int n) const
{
    // Numbered texts are looked up on every call, so they follow whichever texts are loaded at the
    // time.
    return etat_.Texte(n);
}

int SnippetsMembres::LignesAffichage(int iModele)
{
    // Examples: code 3 gives 4 lines, code 5 gives 8, code 7 gives 20.
    return iModele < 4 ? 4 : iModele < 6 ? 8 : 20;
}

SnippetsMembres::Lignes SnippetsMembres::GenereSetupVB() const
{
    if (famille24())
        return {kIndisponible};
    // Only models below code 4 reach this line; the 2.4 GHz family gets the unavailable line
    // instead.
    return {"shell (c:\\Path\\Setup Korvanet.exe,1)"};
}

SnippetsMembres::Lignes SnippetsMembres::GenereOpenRFVB() const
{
    // The 2.4 GHz family opens with a port argument, and the other family with a second file.
    const std::string ouverture = famille24() ? "iConstOpenRFError=" + ctl_ + ".OpenRF(\"File.ecr\",NoPort)"
                                              : "iConstOpenRFError=" + ctl_ + ".OpenRF(\"File.ecr\",\"File.kvt\")";
    // Texts 299 to 301 introduce the codes OpenRF may return, which follow as comment lines.
    return {kBarreA,
            texte(298),
            kBarreA,
            kBlanc,
            "Dim iConstOpenRFError as iConstOpenRF",
            kBlanc,
            ouverture,
            kBlanc,
            texte(299),
            texte(300),
            "' ",
            texte(301),
            "' type iConstOpenRF",
            "'    orfOpenOk = 0",
            "'    orfOpenFileError = 1",
            "'    orfFileVersionError = 2",
            "'    orfSocketError = 3",
            "'    orfIsRunning = 4",
            "'    orfNonECRFile = 5",
            "'    orfLoadFileError = 6",
            "'    orfKvtFileError = 7",
            "'    orfCheckTerminalTypeError = 9"};
}

SnippetsMembres::Lignes SnippetsMembres::GenereCloseRFVB() const
{
    return {kBarreA, texte(302), kBarreA, kBlanc, "Call " + ctl_ + ".CloseRF"};
}

SnippetsMembres::Lignes SnippetsMembres::GenereTraceVB() const
{
    return {"Private Sub " + ctl_ + "_Trace(ByVal sMsgTrace As String)", kBlanc, kBarreB, texte(305), texte(306),
            texte(307), kBarreB};
}

SnippetsMembres::Lignes SnippetsMembres::GenereErrorEventVB() const
{
    if (famille24())
        return {kIndisponible};
    return {"Private Sub " + ctl_ + "_ErrorEvent(ByVal ErrorID As Integer, ByVal ErrorDesc As String)",
            kBlanc,
            kBarreB,
            texte(308),
            texte(309),
            texte(310),
            kBarreB};
}

SnippetsMembres::Lignes SnippetsMembres::GenereSendScreenVB() const
{
    Lignes l{kBarreB,
             texte(311),
             texte(312),
             texte(313),
             texte(314),
             kBarreB,
             kBlanc,
             "Dim iSetLineError as iSetLineStatus",
             "Dim iSendScreenError as iSdScrStatus",
             kBlanc,
             texte(316),
             texte(301),
             "' Type : iSetLineStatus",
             "'         slOk = 0",
             "'         slLineNotValid = 1"};
    // One SetLine is written per display line, numbered from 1. Model code 5, for example, writes
    // SetLine(1, "?") through SetLine(8, "?").
    const int n = LignesAffichage(etat_.iModele);
    for (int k = 1; k <= n; ++k)
        l.push_back("iSetLineError = " + ctl_ + ".SetLine(" + ravlin::text::str(static_cast<std::int64_t>(k)) + ", \"?\")");
    // The SendScreen part comes after every SetLine line, so the sample sets the lines before it
    // sends the screen.
    l.insert(l.end(), {kBlanc, texte(315), texte(301), "' Type : iSdScrStatus", "'         sdscrOK = 0",
                       "'         sdscrRavlinClosed = 1", "'         sdscrTermNotConnected = 2",
                       "iSendScreenError = " + ctl_ + ".SendScreen(iterAdress, 0)"});
    return l;
}

SnippetsMembres::Lignes SnippetsMembres::GenereStatusVB() const
{
    return {kBarreB,
            texte(317),
            kBarreB,
            texte(301),
            "' Type : iStatus",
            "'         rfClosed = 0",
            "'         rfOpened = 1",
            kBlanc,
            "Dim iRavlinStatus as iStatus",
            kBlanc,
            "iRavlinStatus=" + ctl_ + ".status"};
}

// The 2.4 GHz family asks GetIP and types the answer as a string. The other family reads a tID of
// two integers from GetID.
SnippetsMembres::Lignes SnippetsMembres::GenereGetIDVB() const
{
    if (famille24())
        return {kBarreB,
                texte(321),
                kBarreB,
                texte(301),
                "' Type : string",
                "Dim sIPterm as String",
                kBlanc,
                "IDterm = " + ctl_ + ".GetIP(iTerAddress )",
                kBlanc,
                texte(319),
                "'    IDterm=\"\"",
                texte(320)};
    return {kBarreB,
            texte(318),
            kBarreB,
            texte(301),
            "' Type : tID",
            "'         iDevID As Integer",
            "'         iSatID As Integer",
            kBlanc,
            "Dim IDterm as tID",
            kBlanc,
            "IDterm = " + ctl_ + ".GetID(iTerAdress)",
            kBlanc,
            texte(319),
            "'   ID.iDevID = 9999",
            "'   ID.iSatID = 9999",
            texte(320)};
}

// This is the reverse of the other family-dependent writers: only the 2.4 GHz family gets the
// function here.
SnippetsMembres::Lignes SnippetsMembres::GenereReleaseTerminalAddressVB() const
{
    if (!famille24())
        return {kIndisponible};
    return {kBarreB,
            texte(322),
            kBarreB,
            texte(301),
            "' Type : iRtaStatus",
            "'         rtaOK = 0",
            "'         rtaNotConnected = 1",
            kBlanc,
            "Dim iRtaError as iRtaStatus",
            kBlanc,
            "iRtaError = " + ctl_ + ".ReleaseTerminalAddress(iTerAddress)"};
}

SnippetsMembres::Lignes SnippetsMembres::GenereGetVersionVB() const
{
    return {kBarreB, texte(329), kBarreB, kBlanc, "Dim sVersion as String", kBlanc,
            "sVersion = " + ctl_ + ".GetVersion() "};
}

SnippetsMembres::Lignes SnippetsMembres::GenereOnglet(int onglet) const
{
    // Tab numbers start at 1. Tab 4, and any number outside 1 to 11, falls to the default and
    // gives no line.
    switch (onglet) {
    case 1: return GenereSetupVB();
    case 2: return GenereOpenRFVB();
    case 3: return GenereCloseRFVB();
    case 5: return GenereTraceVB();
    case 6: return GenereErrorEventVB();
    case 7: return GenereSendScreenVB();
    case 8: return GenereStatusVB();
    case 9: return GenereGetIDVB();
    case 10: return GenereReleaseTerminalAddressVB();
    case 11: return GenereGetVersionVB();
    default: return {};
    }
}

SnippetsMembres::Lignes SnippetsMembres::Avis() const
{
    // Framed by the longer bars, like the writers of events.
    return {kBarreB, texte(324), kBarreB};
}

