#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ecran/Messages.h"
#include "ecran/cEcran.h"
#include "runtime/common/RuntimeTypes.h"

namespace ravlin::runtime {

class RuntimeTrace;

// Trace texts of the screen-file steps of OpenRF; each is a step line.
struct ScreenFileTexts {
    std::string launching;
    std::string openingPrefix, openingSuffix;  // around the path
    std::string openError;
    std::string checking, typeError;
    std::string typeOk, versionError;
    std::string versionOk;
    std::string loading, loadError;
    std::string loadOk;
    std::string checkingModel, modelError;
};

// The screens of the open .ecr file, numbered 1 to count().
class ScreenSet {
public:
    // The upper bound: the screen count of the file last opened (0 before).
    std::int16_t count() const { return static_cast<std::int16_t>(screens_.size()); }
    bool has(int n) const { return n >= 1 && n <= count(); }
    // Screen n (1..count), created empty when its slot is empty; nullptr outside.
    ecran::cEcran* at(int n);

    // The screen-file steps of OpenRF: checks the file, reads it into fresh screens and takes
    // them over only when the read succeeded, then checks screen 1's model code. orfOpenOk when
    // every step passed. Reader messages go to `messages`.
    iConstOpenRF open(const std::string& path, const ScreenFileTexts& texts, const RuntimeTrace& trace,
                      int firstModel, int lastModel, const ecran::MessageSink& messages);

    // The model code of screen 1 (0 when there is none).
    std::int16_t model();

private:
    std::vector<std::shared_ptr<ecran::cEcran>> screens_;
};

}  // namespace ravlin::runtime
