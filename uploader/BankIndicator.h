#pragma once

#include <QLabel>

// One bank's indicator: a label showing the picture of its state (138, 139 or 140).
class BankIndicator : public QLabel {
    Q_OBJECT
public:
    explicit BankIndicator(QWidget* parent = nullptr);
    void setIconId(int id);
    int iconId() const { return iconId_; }

private:
    int iconId_ = 0;
};
