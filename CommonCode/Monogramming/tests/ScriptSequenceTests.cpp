/*
 * Checks the text form of transform scripts: a ScriptSequence reads lines such as "Italic(-220)",
 * appends one transform object for each name it knows, and writes its transforms back as lines.
 * The first tests go from single lines with their verdicts to the fields a line fills and to
 * reading a whole list. After them the free helpers for enumerations and integer lists are tried
 * on their own. The last test feeds generated lines from a fixed seed and requires that what is
 * accepted survives a write and a second read. A rejected line may still leave a transform behind,
 * so the verdict and the number of transforms are checked separately.
 */
#include "Monogramming/Transforms/ScriptSequence.h"

#include <gtest/gtest.h>

#include <random>

using namespace MonoTransforms::Scripting;

namespace {
// Cuts every wide character down to one char, so text outside the narrow range is garbled. That is
// acceptable here because the result appears only in failure messages.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }
} // namespace

// Each row pairs a line with the verdict and with the number of transforms left behind. A known
// name with bad parameters gives false and 1, an unknown name gives false and 0, and a comment
// gives true and 0.
TEST(ScriptSequence, LinesAreAcceptedOrRejectedByTheSyntax)
{
    struct Case {
        std::wstring line;
        bool accepted;
        size_t added; // transforms appended, also by a rejected line
    };
    const Case cases[] = {
        {L"// a comment", true, 0},
        {L" // a comment", false, 0},
        {L"", false, 0},
        {L"   ", false, 0},
        {L"Unknown(1)", false, 0},
        {L"YAlign(ctrAlign)", true, 1},
        {L"YAlign (ctrAlign)", false, 1}, // named, but the prefix "YAlign(" is missing
        {L" YAlign(ctrAlign)", false, 1},
        {L"YAlign(middle)", false, 1},
        {L"SpacingChar(1, right, 0, 100)", true, 1},
        {L"SpacingChar(1,right,0,100)", true, 1},
        {L"SpacingChar(1,right,0)", false, 1},
        {L"Italic(-220)", true, 1},
        {L"Italic(-220) and more", true, 1},
        {L"Italic()", false, 1},
        {L"Italic(x)", false, 1},
        {L"Italic(2147483647)", true, 1},
        {L"Italic(2147483648)", false, 1}, // beyond 32 bits: the line fails, nothing is thrown
        {L"Italic(-99999999999999999999)", false, 1},
        {L"XPlacement()", true, 1},
        {L"XPlacement() anything", true, 1},
        {L"XPlacement( )", false, 1},
        {L"XKern", true, 1},
        {L"  XKern whatever", true, 1},
        {L"ScaleChar(1,,50)", false, 1},
        {L"ScaleChar(1,50,50)", true, 1},
        {L"YOnly(0,TopBottom,{128},Polyline,{0 24},Polyline,{0 104})", false, 1},
        {L"YOnly(0,TopBottom,{128 128 128},Polyline,{0 24},Polyline,{0 104})", false, 1},
        {L"YOnly(0,TopBottom,{0 128},Polyline,{0 24},Polyline,{0 104})", false, 1}, // no zero box
        {L"YOnly(0,TopBottom,{128 -5},Polyline,{0 24},Polyline,{0 104})", false, 1},
        {L"YOnly(0,TopBottom,{128 128},Polyline,{},Polyline,{0 104})", false, 1},
        {L"YOnly(0,TopBottom,{128 128},Polyline,{0 24 64 0 128 24 },Polyline,{0 104 64 128 128 104 })", true, 1},
        {L"YOnly(0,TopBottom,{128 128},Polyline,{0 1},Polyline,{0 2},Polybezier,{0 3})", true, 1},
        {L"YOnly(0,TopBaseBottom,{128 128},Polyline,{0 1},Polyline,{0 2})", false, 1},
        {L"YOnly(0,Sideways,{128 128},Polyline,{0 1},Polyline,{0 2})", false, 1},
        {L"CharAlign(1,0,yCentre,bottom)", true, 1},
        {L"CharAlign(1,0,yCentre,nowhere)", false, 1},
        {L"VariSkew(1,-300,-300,yHalf)", true, 1},
        {L"RotateAll(-75)", true, 1},
        {L"RotateAllChars(75)", true, 1},
    };
    for (const Case& c : cases) {
        // A new sequence for each line keeps the count to what this line alone appended.
        ScriptSequence s;
        EXPECT_EQ(s.Read(c.line), c.accepted) << Narrow(c.line);
        EXPECT_EQ(s.Transforms().size(), c.added) << Narrow(c.line);
    }
}

TEST(ScriptSequence, ParametersLandInTheirFields)
{
    ScriptSequence s;
    ASSERT_TRUE(s.Read(std::vector<std::wstring>{
        L"SpacingChar(2, down, 1, 100)", L"Italic(-220)", L"CharAlign(1,0,yCentre,bottom)",
        L"YOnly(-1,TopBottom,{128 128},Polyline,{0 24 64 0 128 24 },Polybezier,{0 104 64 128 128 104 })",
        L"VariSkew(1,-300,40,yHalf)", L"ScaleChar(0,90,100)", L"YAlign(ctrAlign)", L"RotateAll(-75)"}));
    const auto& t = s.Transforms();
    // The indexing below relies on this size, so the test has to stop here if a line was dropped.
    ASSERT_EQ(t.size(), 8u);
    auto* spacing = dynamic_cast<SpacingChar*>(t[0].get());
    ASSERT_TRUE(spacing);
    EXPECT_EQ(spacing->charIndex, 2);
    EXPECT_EQ(spacing->gap, SpacingChar::down);
    EXPECT_EQ(spacing->paramIndex, 1);
    EXPECT_EQ(spacing->percent, 100);
    EXPECT_EQ(dynamic_cast<Italic*>(t[1].get())->angle, -220);
    auto* align = dynamic_cast<CharAlign*>(t[2].get());
    EXPECT_EQ(align->refChar, 1);
    EXPECT_EQ(align->movedChar, 0);
    EXPECT_EQ(align->refEdge, CharAlign::yCentre);
    EXPECT_EQ(align->movedEdge, CharAlign::bottom);
    auto* y = dynamic_cast<YOnly*>(t[3].get());
    EXPECT_EQ(y->charIndex, -1);
    EXPECT_EQ(y->curveWidth, 128);
    EXPECT_EQ(y->curves[0], (std::vector<int32_t>{0, 24, 64, 0, 128, 24}));
    EXPECT_EQ(y->curves[1], (std::vector<int32_t>{0, 104, 64, 128, 128, 104}));
    EXPECT_EQ(y->lineTypes[1], YOnly::Polybezier);
    // The line gives only two pairs of type and curve, so the third curve has to stay empty.
    EXPECT_TRUE(y->curves[2].empty());
    auto* skew = dynamic_cast<VariSkew*>(t[4].get());
    EXPECT_EQ(skew->rightAngle, 40);
    EXPECT_EQ(skew->origin, VariSkew::yHalf);
    EXPECT_EQ(dynamic_cast<YAlign*>(t[6].get())->align, YAlign::ctrAlign);

    // Written lines read back to the same lines.
    std::vector<std::wstring> written;
    s.Write(written);
    // Writing uses one fixed spelling: the spaces after the commas of the input are gone here,
    // while the integer lists below get a space after each number, turning {128 128} into {128 128
    // }.
    EXPECT_EQ(written[0], L"SpacingChar(2,down,1,100)");
    EXPECT_EQ(written[3], L"YOnly(-1,TopBottom,{128 128 },Polyline,{0 24 64 0 128 24 },Polybezier,{0 104 64 128 128 104 })");
    ScriptSequence again;
    ASSERT_TRUE(again.Read(written));
    std::vector<std::wstring> rewritten;
    again.Write(rewritten);
    // The comparison is between two written forms, because the input lines may be spaced
    // differently from what Write produces.
    EXPECT_EQ(rewritten, written);
}

TEST(ScriptSequence, ReadingStopsAtTheFirstBadLine)
{
    ScriptSequence s;
    // An empty list of lines counts as success.
    EXPECT_TRUE(s.Read(std::vector<std::wstring>{}));
    // The first line adds one transform, the unknown name adds none and ends the reading, so XKern
    // is not reached. Had reading gone on, the size below would be 2.
    EXPECT_FALSE(s.Read(std::vector<std::wstring>{L"XPlacement()", L"Bad()", L"XKern"}));
    EXPECT_EQ(s.Transforms().size(), 1u);
}

TEST(ScriptSequence, EnumerationsAndIntegerLists)
{
    int32_t v = 7;
    // The text is searched for the names, so the leading space does no harm. The value returned is
    // the position of the name in the table, 1 for "right".
    EXPECT_TRUE(ParseEnumValue(L" right", SpacingChar::GapEnumTxts(), v));
    EXPECT_EQ(v, 1);
    EXPECT_TRUE(ParseEnumValue(L"upward", SpacingChar::GapEnumTxts(), v)); // contains "up"
    EXPECT_EQ(v, 2);
    // Set to a value that no earlier call produced, to show that a failed parse leaves the
    // variable alone.
    v = 7;
    EXPECT_FALSE(ParseEnumValue(L"sideways", SpacingChar::GapEnumTxts(), v));
    EXPECT_EQ(v, 7);
    std::wstring out;
    // WriteEnum appends the name at the given index. The indices 4 and -1 lie outside the table
    // and append nothing, so only the name from index 3 ends up in the string.
    WriteEnum(out, VariSkew::YOriginEnumTxts(), 3);
    WriteEnum(out, VariSkew::YOriginEnumTxts(), 4);
    WriteEnum(out, VariSkew::YOriginEnumTxts(), -1);
    EXPECT_EQ(out, L"yHalf");
    // The 9 already present shows that parsed numbers are appended. Only the first pair of braces
    // is read: the 4 in the second pair does not arrive.
    std::vector<int32_t> list{9};
    EXPECT_TRUE(ParseIntList(L"x {1 -2  3 } y {4}", list));
    EXPECT_EQ(list, (std::vector<int32_t>{9, 1, -2, 3}));
    list.clear();
    // The four failures are a missing closing brace, a missing opening brace, braces without a
    // number, and a number beyond 32 bits.
    EXPECT_FALSE(ParseIntList(L"{1 2", list));
    EXPECT_FALSE(ParseIntList(L"1 2}", list));
    EXPECT_FALSE(ParseIntList(L"{ }", list));
    EXPECT_FALSE(ParseIntList(L"{1 99999999999}", list));
}

TEST(ScriptSequence, ArbitraryLinesGiveAResult)
{
    const std::wstring alphabet = L"YAlignItcVSkwOyXPSpCRK(){},- 0123456789|/\x1F600";
    // Lines the syntax accepts, each changed at one place below: a character replaced,
    // inserted or removed.
    const std::wstring sound[] = {
        L"SpacingChar(1, right, 0, 100)",
        L"YOnly(0,TopBottom,{128 128},Polyline,{0 24 64 0 128 24 },Polyline,{0 104 64 128 128 104 })",
    };
    // The standard fixes the output of mt19937 for a given seed, and plain remainders are used
    // instead of a distribution, whose results may differ between libraries. The exact count at
    // the end depends on this.
    std::mt19937 random(5);
    int acceptedRandom = 0, acceptedChanged = 0;
    for (int i = 0; i < 20000; ++i) {
        // Of every four rounds the first two build a random tail and the last two change a sound
        // line, which makes 10000 of each. The parity of i then picks which of the two transforms
        // is used.
        const bool changed = i % 4 >= 2;
        std::wstring line;
        if (changed) {
            line = sound[i % 2];
            const size_t at = random() % line.size();
            const wchar_t c = alphabet[random() % alphabet.size()];
            switch (random() % 3) {
            case 0: line[at] = c; break;
            case 1: line.insert(line.begin() + std::ptrdiff_t(at), c); break;
            default: line.erase(at, 1); break;
            }
        } else {
            // The name and its bracket are right, and 0 to 39 random characters follow.
            line = i % 2 ? L"YOnly(" : L"SpacingChar(";
            const size_t length = random() % 40;
            for (size_t k = 0; k < length; ++k)
                line.push_back(alphabet[random() % alphabet.size()]);
        }
        ScriptSequence s;
        const bool accepted = s.Read(line);
        if (!accepted && s.Transforms().empty())
            continue; // a change to the name: an unknown transform adds nothing
        // Once the name is recognised, exactly one transform is there, whether or not its
        // parameters were accepted.
        ASSERT_EQ(s.Transforms().size(), 1u) << Narrow(line);
        if (!accepted)
            continue;
        ++(changed ? acceptedChanged : acceptedRandom);
        // What an accepted line reads is written as a line that reads back the same.
        std::vector<std::wstring> written, again;
        s.Write(written);
        ScriptSequence back;
        ASSERT_TRUE(back.Read(written)) << Narrow(line);
        back.Write(again);
        EXPECT_EQ(again, written) << Narrow(line);
    }
    // No random tail makes a whole line; of the changed lines, those whose change the
    // syntax allows (a digit for a digit, a space, a trailing character) are accepted.
    EXPECT_EQ(acceptedRandom, 0);
    // This number belongs to the seed, the alphabet and its order, the two sound lines and the
    // sequence of random() calls. Changing one of them calls for a new count even when the parser
    // is unchanged.
    EXPECT_EQ(acceptedChanged, 3622); // of 10000
}
