#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

// Port and highest speed of the transfers. The caller sets both indexes, calls OnInitDialog,
// runs the dialog and, after OK, takes them back (-1 where a list has no selection).
class CComSettingsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CComSettingsDlg(QWidget* parent = nullptr);

    int m_nBaudRate = -1;
    int m_nComNumber = -1;

    QPushButton* m_OK;            // 1
    QPushButton* m_Cancel;        // 2
    QComboBox* m_ComNumber;       // 1005
    QComboBox* m_BaudRate;        // 1006
    QLabel* m_lblComNumber;
    QLabel* m_lblBaudRate;
    QLabel* m_Icon;

    void OnInitDialog();
    // false: indexes to lists; true: lists to indexes.
    void DoDataExchange(bool saveAndValidate);
    void accept() override;
};
