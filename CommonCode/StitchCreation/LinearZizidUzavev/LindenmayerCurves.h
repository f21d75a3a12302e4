#pragma once
// Lindenmayer grammars of the space-filling scan curves: F and f draw one step,
// + and - turn, every other letter only rewrites.
#include "Fundamentals/CommonTypes.h"

#include <utility>
#include <vector>

namespace QorSoftware::StitchCreation::LindenmayerCurves {

class CFractalCurveGrammar {
public:
    virtual int GetNumberRules() const = 0;
    // False for an index out of range.
    virtual bool GetRule(int index, const char*& key, const char*& replacement) const = 0;
    virtual const char* GetOpeningGrammar() const = 0;
    virtual int GetRotateAngle() const = 0;

protected:
    ~CFractalCurveGrammar() = default;
};

// A grammar of two rules, held as constant text.
class CTwoRuleGrammar : public CFractalCurveGrammar {
public:
    constexpr CTwoRuleGrammar(const char* opening, int angle, const char* key0, const char* rule0, const char* key1,
                              const char* rule1)
        : m_opening(opening), m_angle(angle), m_keys{key0, key1}, m_rules{rule0, rule1}
    {
    }
    int GetNumberRules() const override { return 2; }
    bool GetRule(int index, const char*& key, const char*& replacement) const override;
    const char* GetOpeningGrammar() const override { return m_opening; }
    int GetRotateAngle() const override { return m_angle; }

private:
    const char* m_opening;
    int m_angle;
    const char* m_keys[2];
    const char* m_rules[2];
};

class CPeanoGosperCurve : public CTwoRuleGrammar {
public:
    CPeanoGosperCurve();
};
class CHilbertCurveI : public CTwoRuleGrammar {
public:
    CHilbertCurveI();
};
class CHilbertCurveII : public CTwoRuleGrammar {
public:
    CHilbertCurveII();
};
class CFass1Curve : public CTwoRuleGrammar {
public:
    CFass1Curve();
};
class CFass2Curve : public CTwoRuleGrammar {
public:
    CFass2Curve();
};
class CPeano3Curve : public CTwoRuleGrammar {
public:
    CPeano3Curve();
};

// The grammar of a type index: 0 Peano-Gosper, 1 Hilbert I, 2 Hilbert II, 3 Fass 1,
// 4 Fass 2, any other Peano 3.
const CFractalCurveGrammar& GrammarOfType(int type);

// An empty text starts from the opening string; then one rewrite per generation.
void ParseGrammar(std::vector<char>& text, unsigned generations, const CFractalCurveGrammar& grammar);

// Minimum x and y, then maximum x and y, of the turtle walk over the text.
std::pair<CommonTypes::PointI, CommonTypes::PointI> GetGrammarBound(const std::vector<char>& text, int rotateAngle);

} // namespace QorSoftware::StitchCreation::LindenmayerCurves
