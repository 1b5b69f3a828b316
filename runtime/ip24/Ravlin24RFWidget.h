#pragma once
// The 2.4 GHz control on a Qt host's window: it owns the control on the Qt event loop of the
// window's thread and forwards the control's events as signals (texts in UTF-8). The host
// calls the control's members through control().
#include <QString>
#include <QWidget>
#include <memory>

#include "platform/events/QtEventLoop.h"
#include "runtime/ip24/Ravlin24RF.h"

namespace ravlin::runtime {

class Ravlin24RFWidget : public QWidget {
    Q_OBJECT
public:
    explicit Ravlin24RFWidget(QWidget* parent = nullptr);
    ~Ravlin24RFWidget() override;

    Ravlin24RF& control() { return *control_; }

signals:
    void Transition(const QString& sData, int iTerAdress, int iMode, int iScreen, int iSynchro);
    void Trace(const QString& sMsgTrace);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    platform::QtEventLoop loop_;
    std::unique_ptr<Ravlin24RF> control_;
};

}  // namespace ravlin::runtime
