#pragma once
// The base-station control on a Qt host's window: the control and its radio link control run
// on the Qt event loop of the window's thread; the host calls its members through control() and
// receives its events as signals.
#include <memory>

#include "platform/events/QtEventLoop.h"
#include "runtime/basestation/RavlinKvtRF.h"
#include "runtime/common/qt/ControlWidget.h"

namespace ravlin::runtime {

class RavlinKvtRFWidget : public ControlWidget {
    Q_OBJECT
public:
    explicit RavlinKvtRFWidget(QWidget* parent = nullptr, linkcontrol::QDXCCTLOptions options = {});
    ~RavlinKvtRFWidget() override;

    RavlinKvtRF& control() { return *control_; }

signals:
    void ErrorEvent(int ErrorID, const QString& ErrorDesc);

private:
    platform::QtEventLoop loop_;
    std::unique_ptr<RavlinKvtRF> control_;
};

}  // namespace ravlin::runtime
