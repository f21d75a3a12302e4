/*
 * Reads and writes the text form of each transform, a name followed by parameters in brackets.
 * Read passes the line to ScriptReadHelper, which checks the name, cuts out the parameters and
 * gives them one by one to the class's ReadParam until that sets done; XPlacement, without
 * parameters, compares the text itself. Write builds the same order through Line, so ReadParam's
 * indexes and Write's list must change together. The parsers and formatters for numbers, enum
 * names and number lists are shared by all of them.
 */
#include "Monogramming/Transforms/ScriptTransform.h"

#include "Fundamentals/Tokenize.h"

#include <algorithm>
#include <cwctype>
#include <string_view>
#include <limits>

namespace MonoTransforms::Scripting {

using QorSoftware::Tokenize;

// Skips leading white space, takes one optional sign and stops at the first non-digit, ignoring
// what follows: " 12x" gives 12, while "- 5" fails for lack of digits. On failure value is
// untouched.
bool ParseInt(const std::wstring& text, int32_t& value)
{
    size_t i = 0;
    while (i < text.size() && std::iswspace(wint_t(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-'))
        negative = text[i++] == L'-';
    int64_t magnitude = 0;
    size_t digits = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i, ++digits) {
        // The limit is one above the 32-bit maximum so that -2147483648 gets through; the range
        // check after the loop rejects the same magnitude without a minus. Testing at each digit
        // also keeps the 64-bit sum from overflowing.
        magnitude = magnitude * 10 + (text[i] - L'0');
        if (magnitude > int64_t(std::numeric_limits<int32_t>::max()) + 1)
            return false; // a number beyond 32 bits fails the line
    }
    const int64_t v = negative ? -magnitude : magnitude;
    if (digits == 0 || v > std::numeric_limits<int32_t>::max() || v < std::numeric_limits<int32_t>::min())
        return false;
    value = int32_t(v);
    return true;
}

namespace {
// Calls f(position, member) for each non-empty member of a "|"-separated list until f
// returns true; no copies are made.
template <class F>
bool ForEachMember(const std::wstring& list, F f)
{
    const std::wstring_view all(list);
    int32_t position = 0;
    // For "a|b" the members start at 0 and 2; the next start, 4, lies past the size and ends the
    // loop. Empty members take no position, so b in "a||b" is still number 1.
    for (size_t start = 0; start <= all.size();) {
        const size_t end = std::min(all.find(L'|', start), all.size());
        if (end > start && f(position++, all.substr(start, end - start)))
            return true;
        start = end + 1;
    }
    return false;
}
} // namespace

// Looks for each member inside the text, so blanks around a name do no harm. The first member
// found wins: a new name that contains an earlier member would be read as that earlier one. On
// failure value is untouched.
bool ParseEnumValue(const std::wstring& text, const std::wstring& list, int32_t& value)
{
    return ForEachMember(list, [&](int32_t position, std::wstring_view member) {
        if (std::wstring_view(text).find(member) == std::wstring_view::npos)
            return false;
        value = position;
        return true;
    });
}

// Appends the member at that position, or nothing when value has no member.
void WriteEnum(std::wstring& out, const std::wstring& list, int32_t value)
{
    ForEachMember(list, [&](int32_t position, std::wstring_view member) {
        if (position != value)
            return false;
        out += member;
        return true;
    });
}

// Reads the numbers between the first "{" and the next "}" and ignores text outside them. They are
// separated by blanks, since ScriptReadHelper has already split the line at commas. Values are
// appended, and those read before a bad piece stay; an empty list fails.
bool ParseIntList(const std::wstring& text, std::vector<int32_t>& values)
{
    const size_t open = text.find(L'{');
    if (open == std::wstring::npos)
        return false;
    const size_t close = text.find(L'}', open);
    if (close == std::wstring::npos)
        return false;
    for (const std::wstring& piece : Tokenize(text.substr(open, close - open + 1), std::wstring(L"{} "), false)) {
        int32_t v = 0;
        if (!ParseInt(piece, v))
            return false;
        values.push_back(v);
    }
    return !values.empty();
}

namespace {

std::wstring Number(int32_t v) { return std::to_wstring(v); }

std::wstring Enum(const std::wstring& list, int32_t v)
{
    std::wstring out;
    WriteEnum(out, list, v);
    return out;
}

// A blank follows each number, the last one too: 100 and 50 give "{100 50 }".
std::wstring List(const std::vector<int32_t>& values)
{
    std::wstring out = L"{";
    for (int32_t v : values)
        out += Number(v) + L" ";
    return out + L"}";
}

} // namespace

// Transform must be the object's own class, because the cast to reach its ReadParam is unchecked.
// "Italic(150)" passes "150" as index 0, which sets done and ends the read.
template <class Transform>
bool IScriptTransform::ScriptReadHelper(const std::wstring& line)
{
    const std::wstring name = ScriptName();
    // The name must open the line with "(" directly after it, so a leading blank or one before the
    // bracket is rejected.
    if (line.size() <= name.size() || line.compare(0, name.size(), name) != 0 || line[name.size()] != L'(')
        return false;
    // The pieces between "," and ")", empty ones dropped, handed over one by one.
    bool done = false;
    int index = 0;
    for (size_t start = name.size() + 1; start < line.size();) {
        const size_t end = std::min(line.find_first_of(L",)", start), line.size());
        if (end > start) {
            // The index advances for non-empty pieces only, so "Italic(,150)" still gives 150
            // index 0. The result is tested before done, which lets a ReadParam set done and then
            // fail on the same piece.
            if (!static_cast<Transform*>(this)->ReadParam(line.substr(start, end - start), index++, done))
                return false;
            // What follows the last expected parameter is not looked at. Running out of pieces
            // before done fails the line.
            if (done)
                return true;
        }
        start = end + 1;
    }
    return false;
}

std::wstring IScriptTransform::Line(const std::vector<std::wstring>& params) const
{
    std::wstring out = ScriptName() + L"(";
    for (size_t i = 0; i < params.size(); ++i)
        out += (i ? L"," : L"") + params[i];
    return out + L")";
}

const std::wstring& YAlign::AlignEnumTxts()
{
    // WriteEnum picks a member by its position, so the order here must match the values of the
    // enum; the same holds for the other lists below.
    static const std::wstring list = L"topAlign|btmAlign|ctrAlign|ctrAboveBaseAlign|btm1top3Align|top1btm3Align";
    return list;
}
bool YAlign::Read(std::wstring line) { return ScriptReadHelper<YAlign>(line); }
std::wstring YAlign::Write() const { return Line({Enum(AlignEnumTxts(), align)}); }
bool YAlign::ReadParam(std::wstring param, int index, bool& done)
{
    done = index == 0;
    return index == 0 && ParseEnum(param, AlignEnumTxts(), align);
}

bool Italic::Read(std::wstring line) { return ScriptReadHelper<Italic>(line); }
std::wstring Italic::Write() const { return Line({Number(angle)}); }
bool Italic::ReadParam(std::wstring param, int index, bool& done)
{
    done = index == 0;
    return index == 0 && ParseInt(param, angle);
}

const std::wstring& VariSkew::YOriginEnumTxts()
{
    static const std::wstring list = L"yZero|yTop|yBtm|yHalf";
    return list;
}
bool VariSkew::Read(std::wstring line) { return ScriptReadHelper<VariSkew>(line); }
std::wstring VariSkew::Write() const
{
    return Line({Number(charIndex), Number(leftAngle), Number(rightAngle), Enum(YOriginEnumTxts(), origin)});
}
// Four parameters are required, in Write's order; the origin name comes last and completes the
// line.
bool VariSkew::ReadParam(std::wstring param, int index, bool& done)
{
    switch (index) {
    case 0: return ParseInt(param, charIndex);
    case 1: return ParseInt(param, leftAngle);
    case 2: return ParseInt(param, rightAngle);
    case 3: done = true; return ParseEnum(param, YOriginEnumTxts(), origin);
    default: return false;
    }
}

const std::wstring& YOnly::TypeEnumTxts()
{
    static const std::wstring list = L"TopBottom|TopBaseBottom";
    return list;
}
const std::wstring& YOnly::LineTypeEnumTxts()
{
    static const std::wstring list = L"Polyline|Polybezier";
    return list;
}
bool YOnly::Read(std::wstring line) { return ScriptReadHelper<YOnly>(line); }
std::wstring YOnly::Write() const
{
    std::vector<std::wstring> params{Number(charIndex), Enum(TypeEnumTxts(), type),
                                     List({curveWidth, curveHeight})};
    // Writes just the curves the type uses, which is also where ReadParam stops.
    const size_t count = type == TopBaseBottom ? 3 : 2;
    for (size_t i = 0; i < count; ++i) {
        params.push_back(Enum(LineTypeEnumTxts(), lineTypes[i]));
        params.push_back(List(curves[i]));
    }
    return Line(params);
}
// Line types and point lists alternate from index 3: 3, 5 and 7 fill lineTypes 0 to 2, and 4, 6
// and 8 fill curves 0 to 2. ParseIntList appends, so reading a second line into the same object
// would join the points; ScriptSequence makes a new object for each line.
bool YOnly::ReadParam(std::wstring param, int index, bool& done)
{
    switch (index) {
    case 0: return ParseInt(param, charIndex);
    case 1: return ParseEnum(param, TypeEnumTxts(), type);
    case 2: {
        // The box divides the curve points: two positive numbers or the line fails.
        std::vector<int32_t> box;
        if (!ParseIntList(param, box) || box.size() != 2 || box[0] <= 0 || box[1] <= 0)
            return false;
        curveWidth = box[0];
        curveHeight = box[1];
        return true;
    }
    case 3: case 5: case 7:
        return ParseEnum(param, LineTypeEnumTxts(), lineTypes[size_t(index - 3) / 2]);
    case 4: case 6: case 8: {
        const size_t curve = size_t(index - 4) / 2;
        if (!ParseIntList(param, curves[curve]))
            return false;
        // The type was read at index 1, so it is known here: two curves end at index 6, three at
        // index 8.
        done = (index == 6 && type == TopBottom) || index == 8;
        return true;
    }
    default: return false;
    }
}

// ScriptReadHelper would reject this line, as no parameter ever sets done. Everything from the
// first blank on is cut, so "XPlacement() x" passes but "XPlacement ()" does not.
bool XPlacement::Read(std::wstring line)
{
    const size_t blank = line.find(L' ');
    if (blank != std::wstring::npos)
        line.erase(blank);
    return line == L"XPlacement()";
}

const std::wstring& SpacingChar::GapEnumTxts()
{
    static const std::wstring list = L"left|right|up|down";
    return list;
}
bool SpacingChar::Read(std::wstring line) { return ScriptReadHelper<SpacingChar>(line); }
std::wstring SpacingChar::Write() const
{
    return Line({Number(charIndex), Enum(GapEnumTxts(), gap), Number(paramIndex), Number(percent)});
}
// Indexes are not checked against the letters or spacing values here, as neither is known while
// parsing; ApplyTransform does that.
bool SpacingChar::ReadParam(std::wstring param, int index, bool& done)
{
    switch (index) {
    case 0: return ParseInt(param, charIndex);
    case 1: return ParseEnum(param, GapEnumTxts(), gap);
    case 2: return ParseInt(param, paramIndex);
    case 3: done = true; return ParseInt(param, percent);
    default: return false;
    }
}

bool ScaleChar::Read(std::wstring line) { return ScriptReadHelper<ScaleChar>(line); }
std::wstring ScaleChar::Write() const { return Line({Number(charIndex), Number(xPercent), Number(yPercent)}); }
bool ScaleChar::ReadParam(std::wstring param, int index, bool& done)
{
    switch (index) {
    case 0: return ParseInt(param, charIndex);
    case 1: return ParseInt(param, xPercent);
    case 2: done = true; return ParseInt(param, yPercent);
    default: return false;
    }
}

const std::wstring& CharAlign::AlignEnumTxts()
{
    static const std::wstring list = L"top|bottom|left|right|xCentre|yCentre";
    return list;
}
bool CharAlign::Read(std::wstring line) { return ScriptReadHelper<CharAlign>(line); }
std::wstring CharAlign::Write() const
{
    return Line({Number(refChar), Number(movedChar), Enum(AlignEnumTxts(), refEdge), Enum(AlignEnumTxts(), movedEdge)});
}
// The reference letter and its edge each come before those of the moved letter:
// "CharAlign(0,1,right,left)" puts letter 1's left edge on letter 0's right edge.
bool CharAlign::ReadParam(std::wstring param, int index, bool& done)
{
    switch (index) {
    case 0: return ParseInt(param, refChar);
    case 1: return ParseInt(param, movedChar);
    case 2: return ParseEnum(param, AlignEnumTxts(), refEdge);
    case 3: done = true; return ParseEnum(param, AlignEnumTxts(), movedEdge);
    default: return false;
    }
}

bool RotateAll::Read(std::wstring line) { return ScriptReadHelper<RotateAll>(line); }
std::wstring RotateAll::Write() const { return Line({Number(angle)}); }
// The angle is in tenths of a degree, as RotatePoints divides by 1800 for a half turn: 450 is 45
// degrees.
bool RotateAll::ReadParam(std::wstring param, int index, bool& done)
{
    done = index == 0;
    return index == 0 && ParseInt(param, angle);
}

bool RotateAllChars::Read(std::wstring line) { return ScriptReadHelper<RotateAllChars>(line); }
std::wstring RotateAllChars::Write() const { return Line({Number(angle)}); }
// Same format and unit as RotateAll; the name alone tells the two apart.
bool RotateAllChars::ReadParam(std::wstring param, int index, bool& done)
{
    done = index == 0;
    return index == 0 && ParseInt(param, angle);
}

} // namespace MonoTransforms::Scripting
