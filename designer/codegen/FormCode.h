#pragma once
#include <QWidget>
#include <functional>

#include "EtatGenerateur.h"

// The code window. Its closing brings the main window back.
class FormCode : public QWidget {
    Q_OBJECT
public:
    FormCode(EtatGenerateur& etat, std::function<void()> surFermeture, QWidget* parent = nullptr);
    void Form_Load();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    EtatGenerateur& etat_;
    std::function<void()> surFermeture_;
};
