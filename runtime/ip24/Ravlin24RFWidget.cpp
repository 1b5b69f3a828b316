#include "runtime/ip24/Ravlin24RFWidget.h"

#include <QPainter>

#include "platform/text/CodePage.h"
#include "platform/ui/Twips.h"

namespace ravlin::runtime {
namespace {
QString fromCp1252(const std::string& s)
{
    return QString::fromStdString(text::cp1252ToUtf8(s));
}
}  // namespace

Ravlin24RFWidget::Ravlin24RFWidget(QWidget* parent) : QWidget(parent), control_(std::make_unique<Ravlin24RF>(loop_))
{
    setFixedSize(platform::twipsSize(ControlCore::kWidthTwips, ControlCore::kHeightTwips));
    control_->setTransitionListener([this](const std::string& sData, std::int16_t a, std::int16_t m, std::int16_t s,
                                           std::int16_t y) { emit Transition(fromCp1252(sData), a, m, s, y); });
    control_->setTraceListener([this](const std::string& line) { emit Trace(fromCp1252(line)); });
}

Ravlin24RFWidget::~Ravlin24RFWidget()
{
    control_.reset();
}

void Ravlin24RFWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    setFixedSize(platform::twipsSize(ControlCore::kWidthTwips, ControlCore::kHeightTwips));
}

void Ravlin24RFWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.drawText(rect(), Qt::AlignCenter, QStringLiteral("2.4"));
}

}  // namespace ravlin::runtime
