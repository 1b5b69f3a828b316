#pragma once
// A temporary folder removed with everything in it at the end of a test, and whole-file reads.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace ravlin::testkit {

class DossierTemporaire {
public:
    explicit DossierTemporaire(const std::string& suffixe = "")
    {
        std::string modele = (std::filesystem::temp_directory_path() / "ravlin-XXXXXX").string();
        std::vector<char> t(modele.begin(), modele.end());
        t.push_back('\0');
        base_ = ::mkdtemp(t.data());
        chemin_ = base_;
        if (!suffixe.empty()) {
            chemin_ = base_ / suffixe;
            std::filesystem::create_directories(chemin_);
        }
    }
    ~DossierTemporaire()
    {
        std::error_code ec;
        // A test may have taken the write right away to see a save fail.
        std::filesystem::permissions(chemin_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(base_, ec);
    }
    DossierTemporaire(const DossierTemporaire&) = delete;
    DossierTemporaire& operator=(const DossierTemporaire&) = delete;

    const std::filesystem::path& chemin() const { return chemin_; }
    std::string operator/(const std::string& nom) const { return (chemin_ / nom).string(); }

private:
    std::filesystem::path base_;
    std::filesystem::path chemin_;
};

inline std::string LitOctets(const std::string& chemin)
{
    std::ifstream f(chemin, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

inline void EcritOctets(const std::string& chemin, const std::string& octets)
{
    std::ofstream f(chemin, std::ios::binary | std::ios::trunc);
    f << octets;
}

}  // namespace ravlin::testkit
