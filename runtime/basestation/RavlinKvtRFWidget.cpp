#include "runtime/basestation/RavlinKvtRFWidget.h"

namespace ravlin::runtime {

RavlinKvtRFWidget::RavlinKvtRFWidget(QWidget* parent, linkcontrol::QDXCCTLOptions options)
    : ControlWidget(QStringLiteral("Ravlin 433"), parent), control_(std::make_unique<RavlinKvtRF>(loop_, std::move(options)))
{
    connectEvents(*control_);
    control_->setErrorListener(
        [this](std::int16_t id, const std::string& text) { emit ErrorEvent(id, fromCp1252(text)); });
}

RavlinKvtRFWidget::~RavlinKvtRFWidget()
{
    // The link control serves the event loop while it releases the line.
    dropEventsOfDyingAncestors();
    control_.reset();
}

}  // namespace ravlin::runtime
