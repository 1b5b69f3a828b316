#pragma once
#include <QApplication>

// One application object for every widget test of the executable.
inline QApplication& testApp()
{
    static int argc = 1;
    static char name[] = "platform_ui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}
