/*
 * Tests the recent-file list and the backup-name helpers. Opening a listed file leaves the order
 * alone, while a new file goes first and the last of four drops off; saving moves the file to the
 * front. Backup names change only the file name's extension, so dots in folder names stay.
 */
#include <gtest/gtest.h>

#include "FichiersRecents.h"

TEST(FichiersRecents, OpenKeepsTheOrderOfAListedFile)
{
    ListeRecents l{"/z.ecr", "/y.ecr", "/a.ecr", "/w.ecr"};
    RecentApresOuverture(l, "/a.ecr");
    EXPECT_EQ(l, (ListeRecents{"/z.ecr", "/y.ecr", "/a.ecr", "/w.ecr"}));
    RecentApresOuverture(l, "/n.ecr");
    EXPECT_EQ(l, (ListeRecents{"/n.ecr", "/z.ecr", "/y.ecr", "/a.ecr"}));
    RecentApresOuverture(l, "/N.ecr");  // case counts
    EXPECT_EQ(l[0], "/N.ecr");
}

TEST(FichiersRecents, SaveMovesTheFileFirst)
{
    ListeRecents l{"/z.ecr", "/y.ecr", "/a.ecr", "/w.ecr"};
    RecentApresEnregistrement(l, "/a.ecr");
    EXPECT_EQ(l, (ListeRecents{"/a.ecr", "/z.ecr", "/y.ecr", "/w.ecr"}));
    RecentApresEnregistrement(l, "/q.ecr");
    EXPECT_EQ(l, (ListeRecents{"/q.ecr", "/a.ecr", "/z.ecr", "/y.ecr"}));
    // Saving the file that is already first changes nothing.
    RecentApresEnregistrement(l, "/q.ecr");
    EXPECT_EQ(l, (ListeRecents{"/q.ecr", "/a.ecr", "/z.ecr", "/y.ecr"}));
}

TEST(NomsSauvegarde, FromTheFileNameOnly)
{
    struct Cas { const char* chemin; const char* precedent; const char* autoSave; };
    // The last case has no extension and a dotted folder, so .bak is appended rather than
    // replacing .x.
    const Cas cas[] = {
        {"/d/Menu.ecr", "/d/Menu.bak", "/d/Menu(AutoSave).bak"},
        {"/d/Dossier.2/Menu.ecr", "/d/Dossier.2/Menu.bak", "/d/Dossier.2/Menu(AutoSave).bak"},
        {"/d/Menu.v2.ecr", "/d/Menu.v2.bak", "/d/Menu.v2(AutoSave).bak"},
        {"/d.x/Menu", "/d.x/Menu.bak", "/d.x/Menu(AutoSave).bak"},
    };
    for (const auto& c : cas) {
        const auto n = NomsSauvegardePour(c.chemin);
        EXPECT_EQ(n.precedent, c.precedent);
        EXPECT_EQ(n.autoSave, c.autoSave);
    }
}
