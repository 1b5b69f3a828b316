/*
 * Wraps a runtime control's widget as a ControleDemo. The constructor creates, names and hides the
 * widget, then turns its Trace and Transition signals into the surTrace and surTransition
 * callbacks, with text converted to CP1252. The other members forward to widget_->control(). The
 * connections use the widget as their context object, so they end when the widget, owned by
 * widget_, is destroyed with the adapter.
 */
#pragma once
#include <QObject>
#include <QString>
#include <memory>

#include "ControleDemo.h"
#include "platform/ui/QtText.h"

// The members that both runtime controls' widgets share, forwarded to the demo's view of a
// control. The widget stays hidden: the demo window gives it no place.
template <typename Widget>
class AdaptateurControle : public ControleDemo {
public:
    explicit AdaptateurControle(const char* nomInstance) : widget_(std::make_unique<Widget>())
    {
        widget_->setObjectName(nomInstance);
        widget_->hide();
        // Each callback is tested at every signal, because the window sets them after this
        // constructor and clears them in its own destructor.
        QObject::connect(widget_.get(), &Widget::Trace, widget_.get(), [this](const QString& t) {
            if (surTrace)
                surTrace(cp1252(t));
        });
        QObject::connect(widget_.get(), &Widget::Transition, widget_.get(),
                         [this](const QString& d, int adresse, int mode, int ecran, int synchro) {
                             // The signal's int arguments are narrowed to int16_t for the demo's
                             // interface.
                             if (surTransition)
                                 surTransition(cp1252(d), static_cast<int16_t>(adresse), static_cast<int16_t>(mode),
                                               static_cast<int16_t>(ecran), static_cast<int16_t>(synchro));
                         });
    }

    void SetLine(int16_t n, const std::string& s) override { controle().SetLine(n, s); }
    void SetNextScreen(int16_t n) override { controle().SetNextScreen(n); }
    void SetDefaultInput(const std::string& s) override { controle().SetDefaultInput(s); }
    void SendScreen(int16_t adresse, int16_t ecran) override { controle().SendScreen(adresse, ecran); }
    void CloseRF() override { controle().CloseRF(); }
    int32_t Status() override { return controle().status(); }
    std::string GetVersion() override { return controle().GetVersion(); }

    Widget& widget() { return *widget_; }
    auto& controle() { return widget_->control(); }

private:
    static std::string cp1252(const QString& t) { return ravlin::platform::toCp1252(t); }

    std::unique_ptr<Widget> widget_;
};
