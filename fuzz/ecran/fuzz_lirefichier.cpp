// Any bytes as a screen file: the reader must end in a result and a message, never a crash,
// and the frames of whatever it read must build or fail with a BASIC error.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ecran/cStockage.h"
#include "platform/text/BasicErrors.h"

using namespace ravlin::ecran;

namespace {

struct Scratch {
    std::string dir;
    std::string path;
    Scratch() {
        char tmpl[] = "/tmp/fuzz_lirefichierXXXXXX";
        if (mkdtemp(tmpl) == nullptr) abort();
        dir = tmpl;
        path = dir + "/input.ecr";
        // Version-5 files are read too.
        const std::string marker = dir + "/v5-marker";
        const int fd = ::open(marker.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) ::close(fd);
        setenv("RAVLIN_ECR_V5_MARKER", marker.c_str(), 1);
    }
    ~Scratch() {
        ::unlink(path.c_str());
        ::unlink((dir + "/v5-marker").c_str());
        ::rmdir(dir.c_str());
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Scratch scratch;
    const int fd = ::open(scratch.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return 0;
    std::size_t written = 0;
    while (written < size) {
        const ssize_t w = ::write(fd, data + written, size - written);
        if (w <= 0) break;
        written += static_cast<std::size_t>(w);
    }
    ::close(fd);

    int messages = 0;
    cStockage stockage([&messages](const LibraryMessage&) { ++messages; });
    std::vector<std::shared_ptr<cEcran>> screens(8);
    std::vector<std::int32_t> chart(40);
    const std::int32_t result = stockage.LireFichier(scratch.path, screens, chart);
    if (result != cStockage::kEchec && result != cStockage::kVersion4 && result != cStockage::kLu) abort();
    if (result == cStockage::kEchec && messages != 1) abort();
    if (result != cStockage::kEchec && messages != 0) abort();

    for (auto& e : screens) {
        if (!e) continue;
        try {
            (void)e->RenvoieTrameEcran();
            (void)e->RenvoieMessage(9, 2, 3, 4);
        } catch (const ravlin::text::BasicError&) {
        }
    }
    return 0;
}
