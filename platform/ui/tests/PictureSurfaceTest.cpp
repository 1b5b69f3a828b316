/*
 * Checks a widget that keeps a backing image it paints from and reports mouse input as signals.
 * The first test draws into image(), resizes and clears, then reads pixels both from the image and
 * from a grab of the widget. The second sends a press and a release through QTest and reads the
 * arguments the spies captured.
 */
#include "platform/ui/PictureSurface.h"

#include "TestApp.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace ravlin::platform;

TEST(PictureSurface, KeepsWhatIsDrawnUntilCleared)
{
    testApp();
    PictureSurface s;
    s.setBackColor(QColor(230, 230, 240));
    s.resize(100, 60);
    s.clear();
    {
        QPainter p(&s.image());
        p.fillRect(10, 10, 5, 5, Qt::black);
    }
    s.show();
    s.resize(150, 80);  // growing keeps the drawing, new area in the background colour
    EXPECT_EQ(s.image().size(), QSize(150, 80));
    EXPECT_EQ(s.image().pixelColor(12, 12), QColor(Qt::black));
    EXPECT_EQ(s.image().pixelColor(140, 70), QColor(230, 230, 240));
    const QImage shown = s.grab().toImage();
    // The grab is in device pixels, so the logical point (12, 12) is scaled by the ratio; at a
    // ratio of 2 it reads (24, 24).
    EXPECT_EQ(shown.pixelColor(12 * shown.devicePixelRatio(), 12 * shown.devicePixelRatio()),
              QColor(Qt::black));
    s.clear();
    EXPECT_EQ(s.image().pixelColor(12, 12), QColor(230, 230, 240));
}

TEST(PictureSurface, ForwardsMouseInput)
{
    testApp();
    PictureSurface s;
    s.resize(100, 60);
    s.show();
    QSignalSpy pressed(&s, &PictureSurface::mousePressed);
    QSignalSpy released(&s, &PictureSurface::mouseReleased);
    QTest::mousePress(&s, Qt::RightButton, Qt::ShiftModifier, QPoint(20, 30));
    QTest::mouseRelease(&s, Qt::RightButton, Qt::ShiftModifier, QPoint(25, 35));
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed[0][0].value<Qt::MouseButton>(), Qt::RightButton);
    // Argument 2 of each signal is the position given to QTest, in widget coordinates.
    EXPECT_EQ(pressed[0][2].toPoint(), QPoint(20, 30));
    ASSERT_EQ(released.count(), 1);
    EXPECT_EQ(released[0][2].toPoint(), QPoint(25, 35));
}
