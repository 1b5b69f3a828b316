#pragma once
// Two controls hold the same settings and the same base stations, in the same order (the
// terminals are the caller's to compare).
#include <gtest/gtest.h>

#include "radio/kvt/ControleKvt.h"

inline void AttendsMemeControle(const ravlin::kvt::ControleKvt& lu, const ravlin::kvt::ControleKvt& attendu)
{
    EXPECT_EQ(lu.commPort(), attendu.commPort());
    EXPECT_EQ(lu.baudRate(), attendu.baudRate());
    EXPECT_EQ(lu.enabled(), attendu.enabled());
    EXPECT_EQ(lu.synchro(), attendu.synchro());
    EXPECT_EQ(lu.timeOut(), attendu.timeOut());
    EXPECT_EQ(lu.timer(), attendu.timer());
    EXPECT_EQ(lu.mode(), attendu.mode());
    ASSERT_EQ(lu.satelliteCount(), attendu.satelliteCount());
    for (int k = 1; k <= lu.satelliteCount(); ++k) {
        EXPECT_EQ(lu.satellite(k).satId, attendu.satellite(k).satId) << k;
        EXPECT_EQ(lu.satellite(k).interfaceKind, attendu.satellite(k).interfaceKind) << k;
        EXPECT_EQ(lu.satellite(k).enabled, attendu.satellite(k).enabled) << k;
    }
}
