#pragma once
#include <QApplication>

// One application object for every widget test of the executable. It is never destroyed:
// Qt's own static objects (QTest's input device among them) outlive it at exit otherwise.
inline QApplication& testApp()
{
    static int argc = 1;
    static char name[] = "platform_ui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
