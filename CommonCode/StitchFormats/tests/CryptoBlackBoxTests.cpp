/*
 * Checks a password-driven byte cipher that changes a buffer in place. The round trip and damage
 * tests use a new box for each pass, so each starts from the same state. The others keep one box,
 * to see that its state carries over between calls, or compare its rotors and key stream with
 * values worked out by hand.
 */
#include "StitchFormats/CryptoBlackBox.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

using QorSoftware::StitchFormats::CryptoBlackBox;

namespace {

// Takes the bytes by value, so the caller's buffer survives the change in place. A box refuses a
// second password and moves on as it works, which is why each call makes its own.
std::vector<std::uint8_t> Transform(std::vector<std::uint8_t> bytes, CryptoBlackBox::eDir dir,
                                    CryptoBlackBox::eMode mode, const char* password = "2306079452306")
{
    CryptoBlackBox box;
    box.SetPassword(password);
    box.SetDir(dir);
    box.SetMode(mode);
    box.TransformBuf(bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
}

std::vector<std::uint8_t> Sample()
{
    std::vector<std::uint8_t> v(200);
    // Counts from 7 to 206, so no value repeats or wraps.
    std::iota(v.begin(), v.end(), 7);
    return v;
}

} // namespace

TEST(CryptoBlackBox, EncipherThenDecipherGivesTheBufferBackInBothModes)
{
    for (auto mode : {CryptoBlackBox::Plain, CryptoBlackBox::Chained}) {
        const auto plain = Sample();
        const auto cipher = Transform(plain, CryptoBlackBox::Encrypt, mode);
        EXPECT_NE(cipher, plain);
        EXPECT_EQ(Transform(cipher, CryptoBlackBox::Decrypt, mode), plain);
    }
}

TEST(CryptoBlackBox, ChainedModeSpreadsAChangeToTheNextByteOnly)
{
    const auto cipher = Transform(Sample(), CryptoBlackBox::Encrypt, CryptoBlackBox::Chained);
    auto damaged = cipher;
    damaged[10] ^= 0x40;
    const auto good = Transform(cipher, CryptoBlackBox::Decrypt, CryptoBlackBox::Chained);
    const auto bad = Transform(damaged, CryptoBlackBox::Decrypt, CryptoBlackBox::Chained);
    // Compares all positions, so damage that reached any byte other than 10 and 11 would fail too.
    // Chained decoding also uses the previous cipher byte; plain decoding, below, confines the
    // damage to byte 10.
    for (size_t i = 0; i < good.size(); ++i)
        EXPECT_EQ(good[i] != bad[i], i == 10 || i == 11) << i;

    const auto plainCipher = Transform(Sample(), CryptoBlackBox::Encrypt, CryptoBlackBox::Plain);
    auto plainDamaged = plainCipher;
    plainDamaged[10] ^= 0x40;
    const auto a = Transform(plainCipher, CryptoBlackBox::Decrypt, CryptoBlackBox::Plain);
    const auto b = Transform(plainDamaged, CryptoBlackBox::Decrypt, CryptoBlackBox::Plain);
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i] != b[i], i == 10) << i;
}

TEST(CryptoBlackBox, TwoCallsOverHalvesEqualOneCallOverTheWhole)
{
    auto whole = Sample();
    auto halves = whole;
    CryptoBlackBox one("abc", CryptoBlackBox::Encrypt, CryptoBlackBox::Chained);
    one.TransformBuf(whole.data(), static_cast<int>(whole.size()));
    CryptoBlackBox two("abc", CryptoBlackBox::Encrypt, CryptoBlackBox::Chained);
    // 77 is no multiple of 23, 24 or 25, so the split catches all three rotors in mid turn. The
    // chaining byte has to carry over as well.
    two.TransformBuf(halves.data(), 77);
    two.TransformBuf(halves.data() + 77, static_cast<int>(halves.size()) - 77);
    EXPECT_EQ(whole, halves);
}

TEST(CryptoBlackBox, RotorsHoldTheSeventyTwoKeyBytesAndASecondPasswordIsRefused)
{
    CryptoBlackBox box;
    ASSERT_TRUE(box.SetPassword("first"));
    EXPECT_EQ(box.Rotor(0).Size(), 23);
    EXPECT_EQ(box.Rotor(1).Size(), 24);
    EXPECT_EQ(box.Rotor(2).Size(), 25);

    std::uint8_t stream[72];
    const std::string pw = "first";
    CryptoBlackBox::HashString(reinterpret_cast<const std::uint8_t*>(pw.data()), 5, stream, 72);
    // The rotors take consecutive slices of the 72 bytes: 23 from 0, 24 from 23 and 25 from 47.
    EXPECT_EQ(box.Rotor(0).GetChar(), stream[0]);
    EXPECT_EQ(box.Rotor(1).GetChar(), stream[23]);
    EXPECT_EQ(box.Rotor(2).GetChar(), stream[47]);

    EXPECT_FALSE(box.SetPassword("second"));
    // The refused password must not have replaced the first one's keys.
    EXPECT_EQ(box.Rotor(0).GetChar(), stream[0]);

    // Each rotor wraps at its own length, so position 100 leaves them at 8, 4 and 0.
    box.SetPtr(100);
    EXPECT_EQ(box.Rotor(0).Position(), 100 % 23);
    EXPECT_EQ(box.Rotor(1).Position(), 100 % 24);
    EXPECT_EQ(box.Rotor(2).Position(), 100 % 25);
    box.Reset();
    EXPECT_EQ(box.Rotor(2).Position(), 0);
}

TEST(CryptoBlackBox, KeyStreamFollowsTheAccumulatorRule)
{
    // s = "AB": a0 = (0 + 65) * M, t0 = 65 * a0 + 66; a1 = (1 + 66) * M + a0, t1 = 66 * a1 + 65.
    const std::uint8_t s[] = {'A', 'B'};
    std::uint8_t t[2];
    CryptoBlackBox::HashString(s, 2, t, 2);
    const unsigned m = CryptoBlackBox::kMultiplier;
    // Cut to eight bits at each step, as a byte-wide accumulator would be.
    const std::uint8_t a0 = static_cast<std::uint8_t>(65 * m);
    const std::uint8_t a1 = static_cast<std::uint8_t>(67 * m + a0);
    EXPECT_EQ(t[0], static_cast<std::uint8_t>(65 * a0 + 66));
    EXPECT_EQ(t[1], static_cast<std::uint8_t>(66 * a1 + 65));
}
