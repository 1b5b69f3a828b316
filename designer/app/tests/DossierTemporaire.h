#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// A folder removed with everything in it at the end of a test.
class DossierTemporaire {
public:
    explicit DossierTemporaire(const std::string& suffixe = "")
    {
        std::string modele = (std::filesystem::temp_directory_path() / "designer-XXXXXX").string();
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
        std::filesystem::remove_all(base_, ec);
    }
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

inline int LitI16(const std::string& o, size_t offset)
{
    return static_cast<int16_t>(static_cast<uint8_t>(o.at(offset)) | (static_cast<uint8_t>(o.at(offset + 1)) << 8));
}

inline int32_t LitI32(const std::string& o, size_t offset)
{
    uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k)
        v |= static_cast<uint32_t>(static_cast<uint8_t>(o.at(offset + k))) << (8 * k);
    return static_cast<int32_t>(v);
}
