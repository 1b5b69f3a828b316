#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "kvt/DossierTemporaire.h"

// A temporary folder removed at the end of the test, with whole-file writes.
struct TempFolder {
    ravlin::testkit::DossierTemporaire folder;
    const std::filesystem::path& path = folder.chemin();

    std::string write(const std::string& name, const std::string& bytes) const
    {
        const std::string file = folder / name;
        ravlin::testkit::EcritOctets(file, bytes);
        return file;
    }
};

// Sets an environment variable for one test, putting the old value back.
struct EnvValue {
    std::string name;
    std::string old;
    bool had = false;
    EnvValue(std::string n, const std::string& value) : name(std::move(n))
    {
        if (const char* v = std::getenv(name.c_str())) {
            had = true;
            old = v;
        }
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    ~EnvValue()
    {
        if (had)
            ::setenv(name.c_str(), old.c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
};
