#pragma once

#include <string>

namespace ravlin::serial {

// Folder for logs and trace files: $RAVLIN_DATA_DIR, else $XDG_STATE_HOME/ravlin,
// else ~/.local/state/ravlin. Created when missing; empty when it cannot be.
std::string dataFolder();

}  // namespace ravlin::serial
