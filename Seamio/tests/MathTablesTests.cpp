/*
 * Guards the committed lookup tables from two sides. One test runs the generating script into a
 * temporary folder and compares its output with the committed source byte for byte, so changing
 * just one of them fails. The other checks chosen entries as numbers, which can catch a mistake
 * that script and source share.
 */
#include "Platform/Foundation/tests/PythonCheck.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "Seamio/Services/MathTables.h"

namespace {
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

TEST(MathTables, CommittedTablesAreWhatTheScriptGenerates)
{
    const QorTest::TempFolder folder("seamio_tables");
    std::string output = folder.file("MathTables.cpp").string();
    const auto run = QorTest::Python::RunFile(SEAMIO_TABLE_SCRIPT, "'" + output + "'");
    ASSERT_TRUE(run.ok()) << run.output;
    EXPECT_EQ(readFile(output), readFile(SEAMIO_TABLE_SOURCE));
}

TEST(MathTables, EntriesFollowTheirFormulas)
{
    const unsigned short atanStart[] = {0, 128, 256, 383, 509, 635};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(atan2_approx_fix_5_5_to_fix_4_12_table[k], atanStart[k]);
    // Index 32 is the ratio 1.0 with five fraction bits, and pi/4 * 4096 rounds to 3217.
    EXPECT_EQ(atan2_approx_fix_5_5_to_fix_4_12_table[32], 3217);
    EXPECT_EQ(atan2_approx_fix_5_5_to_fix_4_12_table[1023], 6306);
    // Entries are 16 * sqrt(k) rounded down: for k = 2, 22.6 gives 22.
    const int sqrtStart[] = {0, 16, 22, 27, 32, 35, 39, 42};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(sqrt_table[k], sqrtStart[k]);
    EXPECT_EQ(sqrt_table[253], 254);
    EXPECT_EQ(sqrt_table[254], 254);
    EXPECT_EQ(sqrt_table[255], 255);
    // Sines are scaled by 1024 and rounded to nearest: 17.87 gives 18 for one degree.
    const int sinStart[] = {0, 18, 36, 54, 71};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(COSSIN_TAB_INT[k], sinStart[k]);
    EXPECT_EQ(COSSIN_TAB_INT[30], 512);
    EXPECT_EQ(COSSIN_TAB_INT[45], 724);
    EXPECT_EQ(COSSIN_TAB_INT[89], 1024);
    EXPECT_EQ(COSSIN_TAB_INT[90], 1024);
    EXPECT_EQ(COSSIN_TAB_FLOAT[1], 0.01745241f);
    EXPECT_EQ(COSSIN_TAB_FLOAT[30], 0.5f);
    EXPECT_EQ(COSSIN_TAB_FLOAT[90], 1.0f);
    for (int k = 0; k <= 90; ++k) {
        EXPECT_NEAR(COSSIN_TAB_DECIMAL[k], std::sin(k * M_PI / 180.0), 5e-11) << k;
    }
}
