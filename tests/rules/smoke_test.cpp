/*
 * Checks a single value from the rules: punti(0) must be 4.
 */
#include <gtest/gtest.h>
#include "rules/card.h"
TEST(Smoke, Punti) { EXPECT_EQ(velvaro::punti(0), 4); }
