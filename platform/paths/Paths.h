#pragma once
// Where the programs find their own files and keep their state.
//
// programDir(): folder of the running executable (the build copies each program's resource
// files beside it). dataDir(): logs, trace files and other files the system kept at a drive root:
// $RAVLIN_DATA_DIR, else $XDG_STATE_HOME/ravlin, else ~/.local/state/ravlin. configDir(): per-user
// settings: $XDG_CONFIG_HOME/ravlin, else ~/.config/ravlin. XDG variables holding a relative path
// are ignored, as the XDG rules ask.

#include <filesystem>
#include <string>

namespace ravlin::platform {

// Folder of /proc/self/exe; the current folder when that link cannot be read.
std::filesystem::path programDir();
// Program folder joined with a file name (the "App.Path & \name" of the programs).
std::filesystem::path programFile(const std::string& name);

// Folder of the programs' data files (language files, pictures, demo data): <prefix>/share/ravlin
// for a program installed in <prefix>/bin, else the program folder itself (a build tree).
std::filesystem::path resourceDir();
std::filesystem::path resourceDirOf(const std::filesystem::path& programFolder);
std::filesystem::path resourceFile(const std::string& name);

// A file a program writes beside its data: in `folder` when the user may write there, else in
// the data folder (an installed program's folder belongs to root).
std::filesystem::path writableFile(const std::filesystem::path& folder, const std::string& name);

// The folders; with create = true they are made (mode 0700) when missing. A folder that cannot
// be created is still returned; the caller's open of a file in it then reports the failure.
std::filesystem::path dataDir(bool create = true);
std::filesystem::path configDir(bool create = true);

// The data folder joined with a file name.
std::filesystem::path dataFile(const std::string& name);

// $HOME, else the password database's home, else the current folder.
std::filesystem::path homeDir();

}  // namespace ravlin::platform
