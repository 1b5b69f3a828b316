#include "runtime/common/ScreenSet.h"

#include <filesystem>
#include <system_error>

#include "ecran/EcrHeader.h"
#include "ecran/cStockage.h"
#include "runtime/common/RuntimeTrace.h"

namespace ravlin::runtime {

ecran::cEcran* ScreenSet::at(int n)
{
    if (!has(n))
        return nullptr;
    auto& slot = screens_[static_cast<std::size_t>(n - 1)];
    if (!slot)
        slot = std::make_shared<ecran::cEcran>();
    return slot.get();
}

std::int16_t ScreenSet::model()
{
    auto* e = at(1);
    return e ? e->iTypelecteur : 0;
}

iConstOpenRF ScreenSet::open(const std::string& path, const ScreenFileTexts& texts, const RuntimeTrace& trace,
                             int firstModel, int lastModel, const ecran::MessageSink& messages)
{
    trace.step(texts.launching);
    trace.step(texts.openingPrefix + path + texts.openingSuffix);
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) {
        trace.step(texts.openError);
        return orfOpenFileError;
    }
    trace.step(texts.checking);
    const ecran::EcrHeader header = ecran::readEcrHeader(path);
    if (header.status == ecran::EcrHeader::Status::Error || header.status == ecran::EcrHeader::Status::NotAFile) {
        // What the name is, or why it cannot be read, before the step's error line.
        trace.step(path + ": " + header.description + ". - ");
        trace.step(texts.openError);
        return orfOpenFileError;
    }
    if (header.status != ecran::EcrHeader::Status::Ok || header.marker != '#') {
        trace.step(texts.typeError);
        return orfNonECRFile;
    }
    trace.step(texts.typeOk);
    if (header.version < 7) {
        trace.step(texts.versionError);
        return orfFileVersionError;
    }
    trace.step(texts.versionOk);
    trace.step(texts.loading);
    if (header.count < 1) {
        trace.step(texts.loadError);
        return orfLoadFileError;
    }
    // Fresh screens, so a partly read file is never served mixed with the previous one. Files
    // before version 10 store no model code: their screens keep the new screen's 0, whatever
    // file was open before.
    std::vector<std::shared_ptr<ecran::cEcran>> fresh(static_cast<std::size_t>(header.count));
    std::vector<std::int32_t> chart(6000);
    ecran::cStockage stockage(messages);
    if (stockage.LireFichier(path, fresh, chart) < 0) {
        trace.step(texts.loadError);
        return orfLoadFileError;
    }
    screens_ = std::move(fresh);
    trace.step(texts.loadOk);
    trace.step(texts.checkingModel);
    const int m = model();
    if (m < firstModel || m > lastModel) {
        trace.step(texts.modelError);
        return orfCheckTerminalTypeError;
    }
    return orfOpenOk;
}

}  // namespace ravlin::runtime
