// The six scan-curve grammars, their expansion and the turtle bounds.
#include "StitchCreation/LinearZizidUzavev/LindenmayerCurves.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace QorSoftware::StitchCreation::LindenmayerCurves {

// On a bad index key and replacement keep their old values, so callers must test the result before
// using them.
bool CTwoRuleGrammar::GetRule(int index, const char*& key, const char*& replacement) const
{
    if (index < 0 || index >= 2)
        return false;
    key = m_keys[index];
    replacement = m_rules[index];
    return true;
}

// The arguments are the opening text, the turn in degrees, then two pairs of key and replacement.
// The base class keeps only the pointers, which is enough for string literals.
CPeanoGosperCurve::CPeanoGosperCurve()
    : CTwoRuleGrammar("X", 60, "X", "X+YF++YF-FX--FXFX-YF+", "Y", "-FX+YFYF++YF+FX--FX-Y")
{
}
CHilbertCurveI::CHilbertCurveI() : CTwoRuleGrammar("L", 90, "L", "+RF-LFL-FR+", "R", "-LF+RFR+FL-") {}
CHilbertCurveII::CHilbertCurveII()
    : CTwoRuleGrammar("X", 90, "X", "XFYFX+F+YFXFY-F-XFYFX", "Y", "YFXFY-F-XFYFX+F+YFXFY")
{
}
CFass1Curve::CFass1Curve()
    : CTwoRuleGrammar("L", 90, "L", "LF+RFR+FL-F-LFLFL-FRFR+", "R", "-LFLF+RFRFR+F+RF-LFL-FR")
{
}
CFass2Curve::CFass2Curve()
    : CTwoRuleGrammar("L", 90, "L", "LFLF+RFR+FLFL-FRF-LFL-FR+F+RF-LFL-FRFRFR+", "R",
                      "-LFLFLF+RFR+FL-F-LF+RFR+FLF+RFRF-LFL-FRFR")
{
}
// The same rules as CHilbertCurveII in lower case. Matching is case-sensitive, so keys and
// replacements must agree in case; the walk accepts both F and f.
CPeano3Curve::CPeano3Curve()
    : CTwoRuleGrammar("x", 90, "x", "xfyfx+f+yfxfy-f-xfyfx", "y", "yfxfy-f-xfyfx+f+yfxfy")
{
}

// The grammars are built on the first call and live until the program ends, so the returned
// reference stays valid.
const CFractalCurveGrammar& GrammarOfType(int type)
{
    static const CPeanoGosperCurve peanoGosper;
    static const CHilbertCurveI hilbert1;
    static const CHilbertCurveII hilbert2;
    static const CFass1Curve fass1;
    static const CFass2Curve fass2;
    static const CPeano3Curve peano3;
    switch (type) {
    case 0:
        return peanoGosper;
    case 1:
        return hilbert1;
    case 2:
        return hilbert2;
    case 3:
        return fass1;
    case 4:
        return fass2;
    default:
        return peano3;
    }
}

void ParseGrammar(std::vector<char>& text, unsigned generations, const CFractalCurveGrammar& grammar)
{
    if (text.empty()) {
        const char* opening = grammar.GetOpeningGrammar();
        text.assign(opening, opening + std::strlen(opening));
    }
    std::vector<char> copy;
    for (unsigned g = 0; g < generations; ++g) {
        // Reading from the previous generation while writing a new text keeps fresh replacements
        // from being rewritten again in the same pass.
        copy.swap(text);
        text.clear();
        for (size_t i = 0; i < copy.size(); ++i) {
            bool matched = false;
            for (int r = 0; r < grammar.GetNumberRules(); ++r) {
                const char* key = nullptr;
                const char* replacement = nullptr;
                if (!grammar.GetRule(r, key, replacement))
                    break;
                const size_t k = std::strlen(key);
                // The first matching rule wins. The outer loop moves on by one character after a
                // match, which relies on one-letter keys, as all six grammars have.
                if (k > 0 && i + k <= copy.size() && std::equal(key, key + k, copy.begin() + std::ptrdiff_t(i))) {
                    text.insert(text.end(), replacement, replacement + std::strlen(replacement));
                    matched = true;
                    break;
                }
            }
            // Turns and draw steps have no rule and pass through unchanged.
            if (!matched)
                text.push_back(copy[i]);
        }
    }
}

std::pair<CommonTypes::PointI, CommonTypes::PointI> GetGrammarBound(const std::vector<char>& text, int rotateAngle)
{
    constexpr double kDegree = 0.017453292522222223;
    double x = 0, y = 0, minX = 0, minY = 0, maxX = 0, maxY = 0;
    int angle = 0;
    double s = 0, c = 1;
    for (char ch : text) {
        if (ch == '-' || ch == '+') {
            // '-' adds the turn and '+' subtracts it; the double modulo keeps the heading within 0
            // to 359.
            angle = ((angle + (ch == '-' ? rotateAngle : 360 - rotateAngle)) % 360 + 360) % 360;
            s = std::sin(angle * kDegree);
            c = std::cos(angle * kDegree);
        } else if (ch == 'F' || ch == 'f') {
            x += s;
            y += c;
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
        }
    }
    // The origin belongs to the bounds, so minima are at most 0 and maxima at least 0. Moving half
    // a unit outwards before truncation therefore rounds to the nearest integer and removes the
    // small errors of sine and cosine.
    return {CommonTypes::PointI{int32_t(minX - 0.5), int32_t(minY - 0.5)},
            CommonTypes::PointI{int32_t(maxX + 0.5), int32_t(maxY + 0.5)}};
}

} // namespace QorSoftware::StitchCreation::LindenmayerCurves
