#pragma once
// Walks the colour blocks of a design, of a whole composite design or of an edit
// selection in either direction, keeping a running count of the stitches before
// the current block. The block it stands on is handed out through a facade that
// keeps its identity for the iterator's whole life.
#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/Services/AffineTransform.h"

class SDE_ColourBlockIteratorComposite;
class SDE_ColourBlockIteratorSelection;
class SDE_ColourBlockIteratorSingle;
class SDE_IfcColourBlock;
class ifcSDColourBlockCreate;

class SDE_IfcColourBlockIterator {
public:
    virtual ~SDE_IfcColourBlockIterator() = default;
    virtual SDE_IfcColourBlockIterator* Clone() const = 0;
    virtual void First(SD_DIRECTION direction) = 0;
    virtual ifcSDColourBlockCreate* GetColourBlockIfc() = 0;
    virtual SDE_IfcColourBlock* GetCurrentColourBlock() = 0;
    // 1-based.
    virtual unsigned short GetCurrentColourBlockInDesignIndex() = 0;
    virtual int GetStitchesBeforeCurrent() const = 0;
    virtual unsigned char GoTo(SDE_IfcColourBlockIterator const* other) = 0;
    virtual int IsDone(SD_DIRECTION direction) = 0;
    virtual int Next(SD_DIRECTION direction) = 0;
    virtual void SetAutoStitchIndex(int on) = 0;
    virtual void SetUserSpace(AffineTransform const& userSpace) = 0;
    virtual unsigned char copyTo(SDE_ColourBlockIteratorComposite* target) const = 0;
    virtual unsigned char copyTo(SDE_ColourBlockIteratorSelection* target) const = 0;
    virtual unsigned char copyTo(SDE_ColourBlockIteratorSingle* target) const = 0;
};
