/*
 * Applies a pattern's density, length, width and balance operations to a set of items, which are
 * first picked by node id or all at once. ifcSDPatternSequence creates the selection. Thread
 * tension, thread portion, needle start and presser foot pressure have no counterpart here and are
 * set on single patterns.
 */
#pragma once
// Selected items of one sequence, and the settings applied to all of them.

#include "Seamio/Interfaces/SDTypes.h"

class ifcSDPatternSelection {
public:
    virtual ~ifcSDPatternSelection() = default;
    virtual int DeleteSelected() = 0;
    virtual int DensityDec() = 0;
    virtual int DensityInc() = 0;
    virtual void DensityLimit(int& min, int& max) const = 0;
    virtual void DeselectAll() = 0;
    virtual int DeselectNodeId(unsigned short nodeId) = 0;
    virtual int DuplicateSelected(unsigned int count) = 0;
    virtual unsigned int GetNumSelected() const = 0;
    virtual int IsSelected(unsigned short nodeId) const = 0;
    virtual int LengthBalanceDec() = 0;
    virtual int LengthBalanceInc() = 0;
    virtual void LengthBalanceLimit(int& min, int& max) const = 0;
    virtual int LengthDec() = 0;
    virtual int LengthInc() = 0;
    virtual void LengthLimit(int& min, int& max) const = 0;
    virtual int LengthMirror() = 0;
    virtual int LengthScale(float factor) = 0;
    virtual void SelectAll() = 0;
    // Ids are unsigned short, so a wider value wraps first: with 16 bits, 65537 arrives as 1.
    virtual int SelectNodeId(unsigned short nodeId) = 0;
    virtual int WidthBalanceDec() = 0;
    virtual int WidthBalanceInc() = 0;
    virtual void WidthBalanceLimit(int& min, int& max) const = 0;
    virtual int WidthDec() = 0;
    virtual int WidthInc() = 0;
    virtual void WidthLimit(int& min, int& max) const = 0;
    virtual int WidthMirror() = 0;
    virtual int WidthScale(float factor) = 0;
};
