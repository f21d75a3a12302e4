#pragma once
// The stitches a design sews with one thread, with that thread or a colour effect.
// Setting either on a block that has one resets its cutwork-needle technique.

#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/Services/AffineTransform.h"

class ifcSDColourEffect;
class ifcSDCuttingNeedleTechniqueColourBlock;
class ifcSDThread;

class ifcSDColourBlock {
public:
    virtual ~ifcSDColourBlock() = default;
    virtual unsigned int AddStitchData(SD_STITCH_DATA data, SD_STITCH_DATA_TYPE encoding) = 0;
    virtual void CalculateStaticWindow() = 0;
    virtual ifcSDColourEffect* CreateColourEffectClone() = 0;
    virtual void CreateThread() = 0;
    virtual ifcSDThread* CreateThreadClone() = 0;
    virtual void DeleteThread() = 0;
    virtual void GetCoveredArea(AffineTransform const& transform, Rect_T<int>& area) = 0;
    virtual ifcSDCuttingNeedleTechniqueColourBlock* GetCuttingNeedleTechniqueColourBlockIfc() = 0;
    virtual unsigned short GetIndexInDesign(unsigned short option) = 0;
    virtual unsigned short GetNodeId() = 0;
    virtual Coordinate_T<int> GetOffset() = 0;
    virtual void GetParentShapeNodeId(unsigned short& first, unsigned short& second) = 0;
    virtual SD_DESIGN_PROPERTIES GetProperties() = 0;
    virtual SD_STITCH_DATA GetStitchdata(SD_STITCH_DATA_TYPE encoding) = 0;
    virtual ifcSDThread* GetThread() = 0;
    virtual void GetThreadLength(int& length) = 0;
    virtual void GetThreadPortioning(int& portion) = 0;
    virtual void GetUserOptions(SD_DESIGN_OPTIONS& options) = 0;
    virtual int HasColourEffect() const = 0;
    virtual int IsPartOfBasting() const = 0;
    virtual void SerializeColourEffect(unsigned char*& buffer, unsigned int& length) = 0;
    virtual void SetColourEffect(ifcSDColourEffect const* effect) = 0;
    virtual void SetOffset(Coordinate_T<int> const& offset) = 0;
    virtual void SetThread(ifcSDThread const* thread) = 0;
    virtual void SetUserOptions(SD_DESIGN_OPTIONS const& options) = 0;
};
