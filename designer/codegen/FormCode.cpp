#include "FormCode.h"

#include <QCloseEvent>

#include "QtTexte.h"

FormCode::FormCode(EtatGenerateur& etat, std::function<void()> surFermeture, QWidget* parent)
    : QWidget(parent, Qt::Window), etat_(etat), surFermeture_(std::move(surFermeture))
{
    setObjectName("FormCode");
    resize(640, 480);
}

void FormCode::Form_Load()
{
    setWindowTitle(Q(etat_.Texte(133)));
}

void FormCode::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (surFermeture_)
        surFermeture_();
}
