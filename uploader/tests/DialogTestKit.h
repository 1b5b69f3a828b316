#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <functional>

// One application object for every dialog test; never destroyed (Qt's statics outlive it).
inline QApplication& testApp()
{
    static int argc = 1;
    static char name[] = "uploader_dialog_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Handles events until pred() holds; false after timeoutMs.
inline bool waitUntil(const std::function<bool()>& pred, int timeoutMs = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}
