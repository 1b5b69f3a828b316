/*
 * Builds the control on the widget's own Qt event loop and hands its events to the widget.
 */
#include "runtime/ip24/Ravlin24RFWidget.h"

namespace ravlin::runtime {

Ravlin24RFWidget::Ravlin24RFWidget(QWidget* parent)
    : ControlWidget(QStringLiteral("Ravlin 2.4"), parent), control_(std::make_unique<Ravlin24RF>(loop_))
{
    connectEvents(*control_);
}

Ravlin24RFWidget::~Ravlin24RFWidget()
{
    // Destroys the control while the loop it runs on still exists.
    control_.reset();
}

}  // namespace ravlin::runtime
