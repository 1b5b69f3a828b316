#pragma once
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <string>

class QScrollBar;
class QWidget;

// Puts a window above all others; a second window, when given, first leaves the topmost band.
void MetPremierPlan(QWidget& fenetre, QWidget* autre = nullptr);
// Qt's own dialogs and buttons in the interface language: Qt's French translation from the
// distribution is installed for "French". False when it is not (English, or no translation).
bool ChargeTraductionQt(const std::string& sLangue, QObject* proprietaire);
// Width and height in pixels of the screen that shows the widget.
void LitResolution(const QWidget* fenetre, int& largeur, int& hauteur);

// The mouse wheel scrolls the chart's vertical scroll bar, whichever window of the program has
// the focus: an application-wide event filter that never swallows an event meant elsewhere.
class CrochetMolette : public QObject {
    Q_OBJECT
public:
    explicit CrochetMolette(QScrollBar& barre, QObject* parent = nullptr);
    // One wheel report: 120 per notch away from the user, -120 towards.
    void ProcCrochetMolette(long long mouvement);

protected:
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    QScrollBar& barre_;
    struct Signature {
        quint64 instant = ~0ull;
        QPointF position;
        QPoint mouvement;
        bool operator==(const Signature&) const = default;
    };
    Signature dernier_;
};

// Installs the wheel filter on the application; it lives as long as the given owner.
CrochetMolette* InstalleCrochetMolette(QScrollBar& barre, QObject* proprietaire);
