#pragma once
#include <QWidget>

class QPlainTextEdit;

// The output window of the frame viewer and the coordinate listing. Closing it drops its text.
class FormTrame : public QWidget {
    Q_OBJECT
public:
    explicit FormTrame(QWidget* parent = nullptr);

    QPlainTextEdit* Text1;

    // The text as the window holds it, lines joined by CR LF, Windows-1252.
    std::string Texte() const;
    void setTexte(const std::string& texte);

protected:
    void closeEvent(QCloseEvent* event) override;
};
