#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "ecran/Messages.h"
#include "ecran/cEcran.h"

namespace ravlin::ecran {

// Path of the marker file whose presence lets version-5 screen files be read (the designer's
// Open tests the same path): $RAVLIN_ECR_V5_MARKER when set, else
// $XDG_CONFIG_HOME/ravlin/ecr-version5 (default ~/.config/ravlin/ecr-version5).
std::string version5MarkerPath();

// Reader of .ecr screen files, versions 4 to 10 (5 only while the marker file exists).
class cStockage {
public:
    static constexpr std::int32_t kEchec = -1;     // not read (a message was reported)
    static constexpr std::int32_t kVersion4 = 0;   // version-4 file: accepted, nothing read
    static constexpr std::int32_t kLu = 1;         // read to its end

    cStockage();  // messages go to standard error, no event pass
    explicit cStockage(MessageSink sink, EventPass eventPass = {});

    void setMessageSink(MessageSink sink);  // an empty sink restores the default
    void setEventPass(EventPass eventPass);

    // Reads sNomFichier into the caller's arrays. TabEcrans[0] is screen 1, TabEcrans[i - 1]
    // screen i; an empty element gets a new screen, an existing one is filled in place.
    // TabGraphique[0] is chart element 1: per screen X, Y (versions 5..7) or X, Y and the four
    // box extents (versions 8..10). Nothing is ever written beyond either span.
    // Result: kEchec after any failure (screens read before it stay filled), kVersion4, or kLu
    // (also for a version-5 file left unread because the marker file is absent).
    std::int32_t LireFichier(const std::string& sNomFichier,
                             std::span<std::shared_ptr<cEcran>> TabEcrans,
                             std::span<std::int32_t> TabGraphique);

private:
    void report(const std::string& text, MessageIcon icon) const;

    MessageSink sink_;
    EventPass eventPass_;
    bool reading_ = false;
};

}  // namespace ravlin::ecran
