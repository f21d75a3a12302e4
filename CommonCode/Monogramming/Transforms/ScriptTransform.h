#pragma once
// The script language of monogram envelopes: one transform per line, such as
// "ScaleChar(1,50,50)" or "SpacingChar(2, right, 1, 100)". This file parses and
// writes the lines; what a transform does to the letters lives with the execution.
#include "Monogramming/Transforms/ScriptExecution.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace MonoTransforms::Scripting {

// Sets the value to the position of the first member of the "|"-separated list that
// occurs anywhere in the text; false (value unchanged) when none does.
template <class E>
bool ParseEnum(const std::wstring& text, const std::wstring& list, E& value);
bool ParseEnumValue(const std::wstring& text, const std::wstring& list, int32_t& value);
// Appends the member at the value's position; nothing for a value outside the list.
void WriteEnum(std::wstring& out, const std::wstring& list, int32_t value);
// Appends the integers between the first "{" and the next "}"; true when the vector is
// then not empty. A piece that is no 32-bit number fails the list.
bool ParseIntList(const std::wstring& text, std::vector<int32_t>& values);
// A base-10 32-bit integer after leading blanks; what follows the digits is ignored.
// False for no digits or a number outside 32 bits.
bool ParseInt(const std::wstring& text, int32_t& value);

class IScriptTransform {
public:
    virtual ~IScriptTransform() = default;
    virtual std::wstring ScriptName() const = 0;
    virtual bool Read(std::wstring line) = 0;
    virtual std::wstring Write() const = 0;
    // Moves the letters' points (ScriptExecution.cpp, XKern.cpp).
    virtual void ApplyTransform(TransformData& data) const = 0;

protected:
    // Checks the "Name(" prefix, splits the rest at "," and ")" (empty pieces dropped)
    // and hands each piece to the transform's ReadParam until it reports completion.
    template <class Transform>
    bool ScriptReadHelper(const std::wstring& line);
    // "Name(" then the parameters joined by ",", then ")".
    std::wstring Line(const std::vector<std::wstring>& params) const;
};

class YAlign final : public IScriptTransform {
public:
    enum Align : int32_t { topAlign, btmAlign, ctrAlign, ctrAboveBaseAlign, btm1top3Align, top1btm3Align };
    static const std::wstring& AlignEnumTxts();
    Align align = topAlign;

    std::wstring ScriptName() const override { return L"YAlign"; }
    bool Read(std::wstring line) override;
    std::wstring Write() const override;
    void ApplyTransform(TransformData& data) const override;
    bool ReadParam(std::wstring param, int index, bool& done);
};

class Italic final : public IScriptTransform {
public:
    int32_t angle = 0; // tenths of a degree

    std::wstring ScriptName() const override { return L"Italic"; }
    bool Read(std::wstring line) override;
    std::wstring Write() const override;
    void ApplyTransform(TransformData& data) const override;
    bool ReadParam(std::wstring param, int index, bool& done);
};

class VariSkew final : public IScriptTransform {
public:
    enum YOrigin : int32_t { yZero, yTop, yBtm, yHalf };
    static const std::wstring& YOriginEnumTxts();
    int32_t charIndex = 0;
    int32_t leftAngle = 0;
    int32_t rightAngle = 0;
    YOrigin origin = yZero;

    std::wstring ScriptName() const override { return L"VariSkew"; }
    bool Read(std::wstring line) override;
    std::wstring Write() const override;
    void ApplyTransform(TransformData& data) const override;
    bool ReadParam(std::wstring param, int index, bool& done);
};

class YOnly final : public IScriptTransform {
public:
    enum Type : int32_t { TopBottom, TopBaseBottom };
    enum LineType : int32_t { Polyline, Polybezier };
    static const std::wstring& TypeEnumTxts();
    static const std::wstring& LineTypeEnumTxts();
    int32_t charIndex = 0; // -1: all letters together
    Type type = TopBottom;
    int32_t curveWidth = 0;
    int32_t curveHeight = 0;
    std::array<std::vector<int32_t>, 3> curves; // x y pairs in the curve box
    std::array<LineType, 3> lineTypes{Polyline, Polyline, Polyline};

    std::wstring ScriptName() const override { return L"YOnly"; }
    bool Read(std::wstring line) override;
    std::wstring Write() const override;
    void ApplyTransform(TransformData& data) const override;
    bool ReadParam(std::wstring param, int index, bool& done);
};

class XPlacement final : public IScriptTransform {
public:
    std::wstring ScriptName() const override { return L"XPlacement"; }
    bool Read(std::wstring line) override;
    std::wstring Write() const override { return L"XPlacement()"; }
    void ApplyTransform(TransformData& data) const override;
};

class SpacingChar final : public IScriptTransform {
public:
    enum GapType : int32_t { left, right, up, down };
    static const std::wstring& GapEnumTxts();
    int32_t charIndex = 0;
    GapType gap = left;
    int32_t paramIndex = 0; // which of the caller's spacing values
    int32_t percent = 100;

    std::wstring ScriptName() const override { return L"SpacingChar"; }
    bool Read(std::wstring line) override;
    std::wstring Write() const override;
    void ApplyTransform(TransformData& data) const override;
    bool ReadParam(std::wstring param, int index, bool& done);
};

class ScaleChar final : public IScriptTransform {
public:
    int32_t charIndex = 0;
    int32_t xPercent = 100;
    int32_t yPercent = 100;

    std::wstring ScriptName() const override { return L"ScaleChar"; }
    bool Read(std::wstring line) override;
    std::wstring Write() const override;
    void ApplyTransform(TransformData& data) const override;
    bool ReadParam(std::wstring param, int index, bool& done);
};

class CharAlign final : public IScriptTransform {
public:
    enum Align : int32_t { top, bottom, left, right, xCentre, yCentre };
    static const std::wstring& AlignEnumTxts();
    int32_t refChar = 0;
    int32_t movedChar = 0;
    Align refEdge = top;
    Align movedEdge = top;

    std::wstring ScriptName() const override { return L"CharAlign"; }
    bool Read(std::wstring line) override;
    std::wstring Write() const override;
    void ApplyTransform(TransformData& data) const override;
    bool ReadParam(std::wstring param, int index, bool& done);
};

class RotateAll final : public IScriptTransform {
public:
    int32_t angle = 0; // tenths of a degree

    std::wstring ScriptName() const override { return L"RotateAll"; }
    bool Read(std::wstring line) override;
    std::wstring Write() const override;
    void ApplyTransform(TransformData& data) const override;
    bool ReadParam(std::wstring param, int index, bool& done);
};

class RotateAllChars final : public IScriptTransform {
public:
    int32_t angle = 0; // tenths of a degree

    std::wstring ScriptName() const override { return L"RotateAllChars"; }
    bool Read(std::wstring line) override;
    std::wstring Write() const override;
    void ApplyTransform(TransformData& data) const override;
    bool ReadParam(std::wstring param, int index, bool& done);
};

class XKern final : public IScriptTransform {
public:
    struct XScan;
    struct XBoundaries;
    // The row profile of a letter from its current points (XKern.h).
    static void CalculateBoundaries(TransformData::Pts& letter, XBoundaries& profile);

    std::wstring ScriptName() const override { return L"XKern"; }
    bool Read(std::wstring) override { return true; }
    std::wstring Write() const override { return L"XKern()"; }
    void ApplyTransform(TransformData& data) const override;
};

template <class E>
bool ParseEnum(const std::wstring& text, const std::wstring& list, E& value)
{
    int32_t v = 0;
    if (!ParseEnumValue(text, list, v))
        return false;
    value = static_cast<E>(v);
    return true;
}

} // namespace MonoTransforms::Scripting
