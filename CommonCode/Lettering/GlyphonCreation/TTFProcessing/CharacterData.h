#pragma once
// Per-character glyph data of an installed font: outline contours in glyph units, the
// metrics that scale and space the character, its pixel map and its filled area.
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace BaseMathFns {
class CContour;
}

class CCharaterData {
public:
    virtual void CleanupData() = 0;
    virtual int GetNumberOfContours() = 0;
    virtual void GetAllContours(BaseMathFns::CContour* contours, int count, bool flipY) = 0;
    virtual int GetCharacterTotalWidth() = 0;
    virtual int DistanceBeforeGlyph() = 0;
    // `fontFound` (when given) tells whether the font exists.
    virtual QorSoftware::CommonTypes::SizeI SetupForSpecialChars(const std::wstring& fontName, int weight, bool italic,
                                                                 int pointSize, bool flipY, uint32_t referenceCode,
                                                                 bool* fontFound = nullptr) = 0;
    virtual bool SetupCharacter(const std::wstring& fontName, int weight, bool italic, uint32_t code, int pointSize,
                                QorSoftware::CommonTypes::SizeI& referenceSize, uint32_t referenceCode, bool flipY,
                                std::wstring& displayName, int& foundWeight, bool& foundItalic, bool quadratic) = 0;
    virtual int GetObjectRescaleAndBaselinePosition(double& rescale) = 0;
    virtual double GetCharacterFilledArea(std::wstring fontName, bool italic, int weight, uint32_t code) = 0;
    virtual bool GetCharacterPixelMapUsingCurrentFont(uint32_t code, std::vector<uint8_t>& pixelMap,
                                                      QorSoftware::CommonTypes::SizeI& size) = 0;
    virtual int PrepareSpaceCharacterJumpX(uint32_t unused, QorSoftware::CommonTypes::SizeI referenceSize) = 0;

protected:
    ~CCharaterData() = default;
};
