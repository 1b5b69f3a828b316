#pragma once
// What the simulator programs share: "--name value" options, --help, and running until the user
// stops them (Ctrl+C, SIGTERM).
#include <string>

namespace ravlin::testkit {

// Terminal addresses travel as two digits: 1 to 99.
constexpr int kDernierTerminal = 99;

// Whether the command line asks for help (--help or -h).
bool DemandeAide(int argc, char** argv);
// The value of option `nom`, or `defaut`; the text form for paths.
int OptionEntiere(int argc, char** argv, const char* nom, int defaut);
std::string OptionTexte(int argc, char** argv, const char* nom, const std::string& defaut = {});

// From now on SIGINT and SIGTERM only set the stop flag that ArretDemande reads.
void InstalleArret();
bool ArretDemande();
// Sleeps in small steps until the stop flag is set.
void AttendArret();

}  // namespace ravlin::testkit
