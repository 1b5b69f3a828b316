#pragma once
// The setup program's string table: French ids 101 to 156, English ids 201 to 256.
#include <string>

// The text of that id in Windows-1252, "" for an id outside the table.
std::string TexteSetup(int id);
