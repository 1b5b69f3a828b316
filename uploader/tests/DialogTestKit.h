/*
 * Gives UI tests a wait that keeps the Qt event loop running until a condition holds.
 */
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <functional>

#include "platform/ui/tests/TestApp.h"

// Handles events until pred() holds; false after timeoutMs.
inline bool waitUntil(const std::function<bool()>& pred, int timeoutMs = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > timeoutMs)
            return false;
        // Each pass spends at most 10 ms on pending events, so the deadline is checked often.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}
