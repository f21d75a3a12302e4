/*
 * Adds the writing half to the pattern interface, so a builder can be passed wherever a pattern is
 * expected. The setters take their structures by value and match getters inherited from
 * ifcSDPattern.
 */
#pragma once
// Building side of a pattern: fabrics, threads, settings and parameters.

#include "Seamio/Interfaces/ifcSDPattern.h"

class ifcSDFontCharacterPatternCreate;
class ifcSDNormalPatternCreate;
class ifcSDOutlinePatternCreate;
class ifcSDPartPatternCreate;

class ifcSDPatternCreate : public ifcSDPattern {
public:
    virtual int CreateFabric(SD_FABRIC fabric) = 0;
    virtual void CreateThread() = 0;
    // The four interfaces returned by these getters derive from ifcSDPatternCreate, so the general
    // setters stay reachable through them.
    virtual ifcSDFontCharacterPatternCreate* GetFontCharacterPatternCreateIfc() = 0;
    virtual ifcSDNormalPatternCreate* GetNormalPatternCreateIfc() = 0;
    virtual ifcSDOutlinePatternCreate* GetOutlinePatternCreateIfc() = 0;
    virtual ifcSDPartPatternCreate* GetPartPatternCreateIfc() = 0;
    virtual void SetRecommendations(SD_SEW_RECOMMENDATIONS recommendations) = 0;
    virtual void SetScaleSettings(SD_SCALE_SETTINGS settings) = 0;
    virtual void SetSettings(SD_SETTING settings) = 0;
    virtual void SetStaticParameters(SD_PATTERN_STATIC_PARAMETERS parameters) = 0;
    virtual void SetUserSettings(SD_SETTING settings) = 0;
};
