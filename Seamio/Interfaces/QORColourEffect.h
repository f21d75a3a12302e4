#pragma once
// The native colour effect behind an effect: its colour schemes, each a row of
// control points. It lies outside the library; the diagnostic commands reach it
// through the effect.
#include <vector>

// The settings of each kind of effect; a byte colour is given as its three
// components in order.
class QORRNDSwapperLengthSettings {
public:
    virtual ~QORRNDSwapperLengthSettings() = default;
    virtual void SetSettings(unsigned char diffusion, int primaryNominal, int secondaryNominal) = 0;
};

class QORRNDSwapperChoiceSettings {
public:
    virtual ~QORRNDSwapperChoiceSettings() = default;
    virtual void SetSettings(unsigned char weight, int atom) = 0;
};

class QORRNDNoiseSettings {
public:
    virtual ~QORRNDNoiseSettings() = default;
    virtual void SetSettings(int dimension, int arithmetic, unsigned char diffusion, int length) = 0;
};

class QORPrintPatternSettings {
public:
    virtual ~QORPrintPatternSettings() = default;
    virtual void SetSettings(int nozzleMask, int density, unsigned char const (&colour)[3]) = 0;
};

class QORDontCareSettings {
public:
    virtual ~QORDontCareSettings() = default;
    virtual void SetSettings(unsigned char const (&colour)[3]) = 0;
};

class QORColourEffect {
public:
    // One control point of a scheme: where it stands and its colour.
    struct COLOUR_SCHEME_CP {
        int position = 0;
        unsigned char c1 = 0;
        unsigned char c2 = 0;
        unsigned char c3 = 0;
    };

    virtual ~QORColourEffect() = default;
    // 0 with the points filled in; non-zero when there is no such scheme.
    virtual int GetColourScheme(unsigned int scheme, std::vector<COLOUR_SCHEME_CP>& points) const = 0;
    // 0 when the points were stored.
    virtual int SetColourScheme(unsigned int scheme, std::vector<COLOUR_SCHEME_CP> const& points) = 0;
    // The settings of the effect's kind; null for every other kind.
    virtual QORRNDSwapperLengthSettings* GetRNDSwapperLengthSettings() { return nullptr; }
    virtual QORRNDSwapperChoiceSettings* GetRNDSwapperChoiceSettings() { return nullptr; }
    virtual QORRNDNoiseSettings* GetRNDNoiseSettings() { return nullptr; }
    virtual QORPrintPatternSettings* GetPrintPatternSettings() { return nullptr; }
    virtual QORDontCareSettings* GetDontCareSettings() { return nullptr; }
};
