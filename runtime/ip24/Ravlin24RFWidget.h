#pragma once
// The 2.4 GHz control on a Qt host's window: the control runs on the Qt event loop of the
// window's thread; the host calls its members through control() and receives its events as
// signals.
#include <memory>

#include "platform/events/QtEventLoop.h"
#include "runtime/common/qt/ControlWidget.h"
#include "runtime/ip24/Ravlin24RF.h"

namespace ravlin::runtime {

class Ravlin24RFWidget : public ControlWidget {
    Q_OBJECT
public:
    explicit Ravlin24RFWidget(QWidget* parent = nullptr);
    ~Ravlin24RFWidget() override;

    Ravlin24RF& control() { return *control_; }

private:
    platform::QtEventLoop loop_;
    std::unique_ptr<Ravlin24RF> control_;
};

}  // namespace ravlin::runtime
