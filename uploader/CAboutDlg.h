/*
 * Declares the About dialog; its constructor creates all the public widget pointers.
 */
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

// The About box.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    QLabel* m_Icon;
    QLabel* m_Name;
    QLabel* m_Release;
    QLabel* m_Notice;
    QFrame* m_Line;
    QPushButton* m_OK;  // 1
};
