#include "runtime/common/qt/ControlWidget.h"

#include <QCoreApplication>
#include <QPainter>

#include "platform/ui/QtText.h"
#include "platform/ui/Twips.h"

namespace ravlin::runtime {

ControlWidget::ControlWidget(const QString& caption, QWidget* parent) : QWidget(parent), caption_(caption)
{
    setFixedSize(platform::twipsSize(ControlCore::kWidthTwips, ControlCore::kHeightTwips));
}

void ControlWidget::connectEvents(ControlCore& control)
{
    control.setTransitionListener([this](const std::string& sData, std::int16_t a, std::int16_t m, std::int16_t s,
                                         std::int16_t y) { emit Transition(fromCp1252(sData), a, m, s, y); });
    control.setTraceListener([this](const std::string& line) { emit Trace(fromCp1252(line)); });
}

QString ControlWidget::fromCp1252(const std::string& s) { return platform::fromCp1252(s); }

void ControlWidget::dropEventsOfDyingAncestors()
{
    QCoreApplication::removePostedEvents(this);
    // A parent deleting its children has already taken the child being deleted out of its list;
    // a parent that still lists it lives on, and so do its own ancestors.
    for (QObject *child = this, *p = parent(); p; child = p, p = p->parent()) {
        if (p->children().contains(child))
            break;
        QCoreApplication::removePostedEvents(p);
    }
}

void ControlWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    setFixedSize(platform::twipsSize(ControlCore::kWidthTwips, ControlCore::kHeightTwips));
}

void ControlWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.drawText(rect(), Qt::AlignCenter, caption_);
}

}  // namespace ravlin::runtime
