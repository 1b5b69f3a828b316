/*
 * Holds a fixed table of English failure reasons with their French wording, and rewrites a message
 * by replacing each English phrase in turn. systemReasons exposes the same table that the
 * replacement walks.
 */
#include "platform/text/SystemReasons.h"

#include <array>

namespace ravlin::text {

namespace {

// Longer phrases before the shorter ones they hold.
constexpr std::array kReasons = {
    SystemReason{"Read-only file system", "Syst\xE8me de fichiers en lecture seule"},
    SystemReason{"No space left on device", "Plus d'espace disponible sur le p\xE9riph\xE9rique"},
    SystemReason{"Permission denied", "Permission refus\xE9""e"},
    SystemReason{"No such file or directory", "Aucun fichier ou dossier de ce type"},
    SystemReason{"Input past end of file", "Lecture au-del\xE0 de la fin du fichier"},
    SystemReason{"File not found", "Fichier introuvable"},
    SystemReason{"Path not found", "Chemin d'acc\xE8s introuvable"},
    SystemReason{"Is a directory", "Est un dossier"},
    SystemReason{"Not a directory", "N'est pas un dossier"},
    SystemReason{"is a named pipe (FIFO)", "est un tube nomm\xE9 (FIFO)"},
    SystemReason{"is a symbolic link", "est un lien symbolique"},
    SystemReason{"is a folder", "est un dossier"},
    SystemReason{"is a device", "est un p\xE9riph\xE9rique"},
    SystemReason{"is a socket", "est une socket"},
    SystemReason{"not a regular file", "pas un fichier ordinaire"},
    SystemReason{"File too large", "Fichier trop volumineux"},
    SystemReason{"file too large", "fichier trop volumineux"},
    SystemReason{"ID reserved for a free section", "ID r\xE9serv\xE9 \xE0 une section libre"},
};

}  // namespace

std::span<const SystemReason> systemReasons() { return kReasons; }

std::string systemReasonsInFrench(std::string_view message)
{
    std::string out(message);
    for (const auto& r : kReasons) {
        // Each reason is replaced everywhere in the message before the next one is tried, so table
        // order decides which of two overlapping phrases wins. The search restarts after the
        // inserted French text, so a French wording that held its own English phrase would not be
        // replaced again. Matching is case-sensitive, which is why both capitalisations of "file
        // too large" are listed.
        for (auto at = out.find(r.english); at != std::string::npos;
             at = out.find(r.english, at + r.french.size()))
            out.replace(at, r.english.size(), r.french);
    }
    return out;
}

}  // namespace ravlin::text
