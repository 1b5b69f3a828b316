/*
 * A window holding a single text edit with no line wrap. Texte and setTexte convert between CR LF
 * Windows-1252 strings and Qt's text with LF line ends, so a round trip keeps the CR LF line ends.
 * Closing the window clears its text, while the window itself stays available for the next show.
 */
#include "FormTrame.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "platform/ui/QtText.h"

FormTrame::FormTrame(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("FormTrame");
    // Left open, it must not keep the program running once the main window is closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Trame"));
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName("Text1");
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    disposition->addWidget(Text1);
    resize(600, 300);
}

std::string FormTrame::Texte() const
{
    QString t = Text1->toPlainText();
    // QPlainTextEdit ends its lines with LF alone, so CR is added back for the callers.
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return ravlin::platform::toCp1252(t);
}

void FormTrame::setTexte(const std::string& texte)
{
    QString t = ravlin::platform::fromCp1252(texte);
    // Only full CR LF pairs are turned into LF; any other character passes through unchanged.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Text1->setPlainText(t);
}

void FormTrame::closeEvent(QCloseEvent* event)
{
    // Cleared on close, so the next opening starts empty even though the window object is kept.
    Text1->clear();
    QWidget::closeEvent(event);
}
