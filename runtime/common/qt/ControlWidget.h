#pragma once
// What the runtime controls' Qt widgets share: a fixed 500 by 470 twips surface on the host's
// window and the control's events as signals, texts in UTF-8.
#include <QString>
#include <QWidget>

#include "runtime/common/ControlCore.h"

namespace ravlin::runtime {

class ControlWidget : public QWidget {
    Q_OBJECT
public:
    ControlWidget(const QString& caption, QWidget* parent);

signals:
    void Transition(const QString& sData, int iTerAdress, int iMode, int iScreen, int iSynchro);
    void Trace(const QString& sMsgTrace);

protected:
    // Forwards the control's Transition and Trace events to the signals.
    void connectEvents(ControlCore& control);
    static QString fromCp1252(const std::string& s);
    // Before a control that serves the event loop while it closes is destroyed: events posted to
    // this widget, and to the ancestors being torn down with it, must not be delivered. A window
    // that lives on keeps its events.
    void dropEventsOfDyingAncestors();
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
};

}  // namespace ravlin::runtime
