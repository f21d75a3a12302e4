/*
 * Compares the Base64 encoder with the base64 command, decodes that command's output back to the
 * input, and pins how the decoder treats irregular padding.
 */
#include "Fundamentals/Base64.h"
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Platform/Foundation/tests/CommandRunner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

using namespace QorSoftware::Data;
using Bytes = std::vector<std::uint8_t>;

TEST(Base64, EncodesAsCoreutilsAndReadsItsWrappedLinesBack)
{
    if (!QorTest::HaveTool("base64"))
        GTEST_SKIP() << "base64 is not installed";
    QorTest::ScratchFolder folder;
    // Lengths 0 to 3 cover each form of padding, and the zero bytes show that data does not end at
    // a NUL.
    std::vector<Bytes> inputs = {{}, {'f'}, {'f', 'o'}, {'f', 'o', 'o'}, {0}, {0xFF, 0xFE}, {0, 0, 0, 0, 0, 0}};
    Bytes every(256);
    for (int i = 0; i < 256; ++i)
        every[size_t(i)] = std::uint8_t(i);
    inputs.push_back(every);
    Bytes large(10007);
    // The shifted term keeps the bytes from repeating every 256.
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = std::uint8_t(i * 131 + (i >> 7));
    inputs.push_back(large);
    for (size_t n = 0; n < inputs.size(); ++n) {
        const std::string path = folder.write("in" + std::to_string(n), std::string(inputs[n].begin(), inputs[n].end()));
        std::string expected = QorTest::RunCommand("base64 -w0 '" + path + "'").output;
        EXPECT_EQ(base64_encode(inputs[n].data(), std::uint32_t(inputs[n].size())), expected) << n;
        // Its default form wraps lines at 76 characters; the decoder skips the breaks.
        EXPECT_EQ(base64_decode(QorTest::RunCommand("base64 '" + path + "'").output), inputs[n]) << n;
    }
    // Padding inside the text is skipped, so the four letters YQYQ decode as one group of three
    // bytes.
    EXPECT_EQ(base64_decode("YQ==YQ=="), (Bytes{0x61, 0x06, 0x10}));
    EXPECT_EQ(base64_decode("Zm9vYmE"), (Bytes{'f', 'o', 'o', 'b', 'a'}));
    // A lone last letter carries 6 bits, too few for a byte, and is dropped.
    EXPECT_EQ(base64_decode("Zm9vY"), (Bytes{'f', 'o', 'o'}));
}
