/*
 * Checks the value rules of threads and their colour effects with GoogleTest. The thread cases
 * cover defaults, copying and moving, equality, carrying an effect over and recognising cutwork
 * needles; the effect cases cover cloning, comparison and conversion to ordinary threads. Plain
 * and WithEffect build the inputs, so that two threads differ in just the property under test.
 * Comparators passed to Equals are chosen to show whether and when they are called.
 */
#include "Qh4Values/ColourEffect.h"
#include "Qh4Values/EmbThread.h"

#include <gtest/gtest.h>

using namespace QorSoftware::Qh4;

namespace {
// Colour, weight, material and name are fixed, so two of these threads can differ only in maker
// and code.
CEmbThread Plain(const std::string& maker, const std::string& code)
{
    return MakeEmbThread(1, 2, 3, 40, MaterialType::Poly, maker, code, "name");
}

// Takes the thread by value, so the caller's thread keeps its own effect and can serve as the
// plain counterpart.
template <class Effect>
CEmbThread WithEffect(CEmbThread t, Effect e)
{
    t.colourEffect = std::make_shared<Effect>(std::move(e));
    return t;
}
} // namespace

TEST(EmbThread, DefaultAndSoldierBlue)
{
    const CEmbThread t;
    ASSERT_EQ(t.colours.size(), 1u);
    EXPECT_EQ(t.colours[0].rgb, 0u);
    EXPECT_EQ(t.colours[0].length, 1u);
    EXPECT_EQ(t.materialType, MaterialType::Rayon);
    EXPECT_EQ(t.threadWeight, 40);
    EXPECT_EQ(t.blend, 0);
    EXPECT_TRUE(t.manufacturerName.empty() && t.serialNumber.empty() && t.nickName.empty());
    EXPECT_FALSE(t.colourEffect);

    const CEmbThread s = MakeSoldierBlue();
    // 0, 67, 177 is 0x00, 0x43, 0xB1, with blue in the highest used byte.
    EXPECT_EQ(s.colours[0].rgb, 0x00B14300u);
    EXPECT_EQ(s.manufacturerName, "Robison-Anton Rayon 40");
    EXPECT_EQ(s.serialNumber, "2527");
    EXPECT_EQ(s.nickName, "Soldier Blue");
}

TEST(EmbThread, CopySharesEffectAndMoveAssignmentSwaps)
{
    CEmbThread a = WithEffect(Plain("M", "1"), CE_WingNeedle{});
    CEmbThread b = a;
    EXPECT_EQ(a.colourEffect.get(), b.colourEffect.get());
    // This rebinds b's pointer only; the wing effect that a still holds is untouched.
    b.colourEffect = std::make_shared<CE_PuffyFoam>();
    EXPECT_EQ(a.colourEffect->Type(), ColourEffectType::WingNeedle);

    CEmbThread c = Plain("Other", "9");
    // Differs from a's 40, so the check below shows that the scalars are copied by the move.
    c.threadWeight = 12;
    c = std::move(a);
    EXPECT_EQ(c.manufacturerName, "M");
    EXPECT_EQ(c.threadWeight, 40);
    EXPECT_EQ(a.manufacturerName, "Other"); // swapped, not emptied
    // Moving through the alias makes source and target the same object, which the address check in
    // the operator must catch.
    CEmbThread& self = c;
    c = std::move(self);
    EXPECT_EQ(c.manufacturerName, "M");
}

TEST(EmbThread, EqualSimpleComparesMakerCodeAndRibbonColour)
{
    CEmbThread a = Plain("M", "1");
    // Differs from a in colour, weight, material and name, none of which counts once a maker or
    // code is present.
    CEmbThread b = MakeEmbThread(9, 9, 9, 12, MaterialType::Silk, "M", "1", "other");
    EXPECT_TRUE(Equal_Simple(a, b, true));
    EXPECT_FALSE(Equal_Simple(a, Plain("M", "2"), true));
    EXPECT_FALSE(Equal_Simple(a, Plain("N", "1"), true));

    CEmbThread r1 = MakeEmbThread(1, 0, 0, 40, MaterialType::Rayon, "Ribbon Attachment", "7", "");
    CEmbThread r2 = MakeEmbThread(2, 0, 0, 40, MaterialType::Rayon, "Ribbon Attachment", "7", "");
    EXPECT_FALSE(Equal_Simple(r1, r2, false));
    // With one colour list empty there is no first colour to compare, so the same maker and code
    // suffice.
    r2.colours.clear();
    EXPECT_TRUE(Equal_Simple(r1, r2, false));
}

TEST(EmbThread, EqualSimpleKnowsThreadsWithoutMakerOrCodeByColour)
{
    struct Case {
        const char* what;
        CEmbThread b;
        bool equal;
    };
    const CEmbThread a = MakeEmbThread(255, 0, 0, 40, MaterialType::Rayon, "", "", "red");
    CEmbThread twoColours = a;
    twoColours.colours.push_back({0x00FF00u, 1});
    CEmbThread longer = a;
    // Only rgb is compared, so the length of 7 must not matter, though the == of RGB_Length would
    // tell the two apart.
    longer.colours[0].length = 7;
    const Case cases[] = {
        {"same colour, other name and weight", MakeEmbThread(255, 0, 0, 12, MaterialType::Rayon, "", "", "x"), true},
        {"same colour, section length differs", longer, true},
        {"other colour", MakeEmbThread(0, 0, 255, 40, MaterialType::Rayon, "", "", "red"), false},
        {"other material", MakeEmbThread(255, 0, 0, 40, MaterialType::MetallicNormal, "", "", "red"), false},
        {"more colours", twoColours, false},
        {"a code", MakeEmbThread(255, 0, 0, 40, MaterialType::Rayon, "", "1", "red"), false},
    };
    // Each pair is tried in both orders and with both settings of compareEffects; no thread here
    // has an effect, so the answer must stay the same.
    for (const Case& c : cases) {
        EXPECT_EQ(Equal_Simple(a, c.b, true), c.equal) << c.what;
        EXPECT_EQ(Equal_Simple(c.b, a, false), c.equal) << c.what;
    }
    // Two default threads are one thread.
    EXPECT_TRUE(Equal_Simple(CEmbThread(), CEmbThread(), true));
}

TEST(EmbThread, EqualSimpleComparesEffectsWhenAsked)
{
    const CEmbThread plain = Plain("M", "1");
    CE_WingNeedle wing;
    wing.width = 3;
    const CEmbThread winged = WithEffect(plain, wing);
    EXPECT_TRUE(Equal_Simple(winged, plain, false));
    // The two orders reach different branches: first only a has an effect, then only b.
    EXPECT_FALSE(Equal_Simple(winged, plain, true));
    EXPECT_FALSE(Equal_Simple(plain, winged, true));

    // Second threads that differ only in their own effect.
    CE_TwinNeedle t1, t2;
    t1.width = t2.width = 5;
    t1.secondThread = Plain("S", "2");
    // Assigned to the field directly, because SetSecondThread would strip the foam effect this
    // case depends on.
    t2.secondThread = WithEffect(Plain("S", "2"), CE_PuffyFoam{});
    const CEmbThread a = WithEffect(plain, t1), b = WithEffect(plain, t2);
    EXPECT_TRUE(Equal_Simple(a, b, false));
    // Makers, codes and widths agree; the difference shows only because the request to compare
    // effects is passed on to the second threads.
    EXPECT_FALSE(Equal_Simple(a, b, true));
}

TEST(EmbThread, CombineThreadsKeepsNeedleAndFoamOnly)
{
    const CEmbThread chosen = Plain("C", "1");
    CE_FeltingNeedle felt;
    // A felting effect is not among the kinds carried over, so the result stays without one.
    EXPECT_FALSE(CombineThreads(WithEffect(Plain("P", "1"), felt), chosen).colourEffect);

    CE_PuffyFoam foam;
    foam.height = 7;
    const CEmbThread previous = WithEffect(Plain("P", "1"), foam);
    const CEmbThread combined = CombineThreads(previous, chosen);
    ASSERT_TRUE(combined.colourEffect);
    // The effect is a clone: a different object with equal content.
    EXPECT_NE(combined.colourEffect.get(), previous.colourEffect.get());
    // The empty comparator would throw if called, so this also shows that foam effects compare
    // without it.
    EXPECT_TRUE(combined.colourEffect->Equals(*previous.colourEffect, {}));
    EXPECT_EQ(combined.manufacturerName, "C");

    CE_WingNeedle wing;
    const CEmbThread chosenWithEffect = WithEffect(chosen, wing);
    // The effect of the chosen thread wins; the previous foam is ignored.
    EXPECT_EQ(CombineThreads(previous, chosenWithEffect).colourEffect->Type(), ColourEffectType::WingNeedle);
}

TEST(EmbThread, CutworkNeedleByEffectOrByMakerText)
{
    unsigned char type = 0;
    EXPECT_TRUE(HasThreadCutworkNeedle(Plain("Quendra Cutwork Needle", "3"), &type));
    EXPECT_EQ(type, 3);
    // The blank is skipped, reading stops at x, and -2 kept to 8 bits is 0xFE.
    EXPECT_TRUE(HasThreadCutworkNeedle(Plain("x Cutwork", " -2x"), &type));
    EXPECT_EQ(type, 0xFE);
    CE_CutworkNeedle cut;
    cut.needleType = 4;
    // The maker text does not mention Cutwork and the code is 1, so the 4 can only come from the
    // effect.
    EXPECT_TRUE(HasThreadCutworkNeedle(WithEffect(Plain("M", "1"), cut), &type));
    EXPECT_EQ(type, 4);
    EXPECT_FALSE(HasThreadCutworkNeedle(Plain("M", "1"), &type));
    // A caller that wants just the yes or no may pass null.
    EXPECT_TRUE(HasThreadCutworkNeedle(Plain("Cutwork", "abc"), nullptr));
}

TEST(EmbThread, CutworkCodeThatIsNoNumberGivesTypeZeroInsteadOfThrowing)
{
    // Starts at a value other than 0, so the check proves that the function wrote the result.
    unsigned char type = 9;
    EXPECT_TRUE(HasThreadCutworkNeedle(Plain("Quendra Cutwork Needle", "abc"), &type));
    EXPECT_EQ(type, 0);
}

TEST(ColourEffect, CloneKeepsClassAndFields)
{
    CE_PuffyFoam foam;
    foam.height = 3;
    CE_TwinNeedle twin;
    twin.width = 4;
    twin.secondThread = Plain("S", "1");
    CE_DualNeedle dual;
    dual.secondThread = Plain("D", "1");
    CE_WingNeedle wing;
    wing.width = 6;
    CE_CutworkNeedle cut;
    cut.needleType = 2;
    CE_FeltingNeedle felt;
    felt.colour = 0xFF;
    const IColourEffect* effects[] = {&foam, &twin, &dual, &wing, &cut, &felt};
    // Accepts any two threads, so it cannot reveal a second thread lost in cloning; the last check
    // of this test looks at that.
    const auto yes = [](const CEmbThread&, const CEmbThread&) { return true; };
    for (const IColourEffect* e : effects) {
        const auto copy = e->Clone();
        EXPECT_EQ(copy->Type(), e->Type());
        EXPECT_TRUE(copy->Equals(*e, yes));
        // typeid on a reference to a polymorphic object gives its dynamic class, so a clone of the
        // wrong class fails even if Type agrees.
        const auto& copied = *copy;
        const auto& original = *e;
        EXPECT_EQ(typeid(copied), typeid(original));
    }
    EXPECT_EQ(static_cast<const CE_TwinNeedle&>(*twin.Clone()).secondThread.manufacturerName, "S");
}

TEST(ColourEffect, EqualsTestsClassBeforeCallingComparator)
{
    int calls = 0;
    // Counts its calls and says no, so a false result alone does not tell who decided; the counter
    // does.
    const ThreadsEqualFn counting = [&calls](const CEmbThread&, const CEmbThread&) {
        ++calls;
        return false;
    };
    CE_WingNeedle wing;
    wing.width = 5;
    CE_TwinNeedle twin;
    twin.width = 5;
    // The widths are equal, so only the class can make these two differ.
    EXPECT_FALSE(wing.Equals(twin, counting));
    CE_TwinNeedle wider;
    wider.width = 6;
    // Widths 5 and 6 settle it before the second threads are compared, and the count stays 0.
    EXPECT_FALSE(twin.Equals(wider, counting));
    EXPECT_EQ(calls, 0);
    CE_TwinNeedle same;
    same.width = 5;
    EXPECT_FALSE(twin.Equals(same, counting));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(twin.Equals(same, [](const CEmbThread&, const CEmbThread&) { return true; }));
    // Class and width match, so the comparison gets as far as calling the empty function.
    EXPECT_THROW(twin.Equals(same, ThreadsEqualFn{}), std::bad_function_call);
}

TEST(ColourEffect, NeedlesAsThreads)
{
    // The nearest values on either side of the valid 1 to 4.
    for (uint8_t bad : {uint8_t(0), uint8_t(5)}) {
        CE_CutworkNeedle cut;
        cut.needleType = bad;
        const CEmbThread t = cut.AsEmbThread();
        EXPECT_TRUE(t.manufacturerName.empty());
        EXPECT_EQ(t.colours[0].rgb, 0u);
    }
    CE_CutworkNeedle cut;
    cut.needleType = 2;
    const CEmbThread yellow = cut.AsEmbThread();
    // Red and green both at 255 make yellow in the 0x00BBGGRR layout.
    EXPECT_EQ(yellow.colours[0].rgb, 0x0000FFFFu);
    EXPECT_EQ(yellow.serialNumber, "2");
    EXPECT_EQ(yellow.manufacturerName, "Quendra Cutwork Needle");
    EXPECT_EQ(yellow.nickName, "Cutwork Needle");
    EXPECT_EQ(yellow.materialType, MaterialType::MetallicNormal);
    EXPECT_EQ(yellow.threadWeight, 40);
    // No effect is attached, but the maker text contains Cutwork and the code is 2, so
    // HasThreadCutworkNeedle can still recover the needle type.
    EXPECT_FALSE(yellow.colourEffect);

    CE_FeltingNeedle felt;
    felt.colour = 0x000000FF;
    const CEmbThread red = felt.AsEmbThread();
    EXPECT_EQ(red.colours[0].rgb, 0x000000FFu);
    EXPECT_EQ(red.serialNumber, "");
    EXPECT_EQ(red.manufacturerName, "Quendra Felting Needle");
    EXPECT_EQ(red.nickName, "Felting Needle");
}

TEST(ColourEffect, SecondThreadLosesItsOwnEffect)
{
    CE_TwinNeedle twin;
    twin.SetSecondThread(WithEffect(Plain("S", "1"), CE_PuffyFoam{}));
    EXPECT_FALSE(twin.secondThread.colourEffect);
    // Only the effect is dropped; the rest of the thread must survive.
    EXPECT_EQ(twin.secondThread.manufacturerName, "S");
    CE_DualNeedle dual;
    dual.SetSecondThread(WithEffect(Plain("S", "1"), CE_PuffyFoam{}));
    EXPECT_FALSE(dual.secondThread.colourEffect);
}
