#pragma once
// One begin or end zone of a tapered walk: where it starts along the feed, how
// long it is, the x it draws the stitches to and its state (0 inactive,
// 1 tapering, 2 ending). An end zone at the end of the last repetition finishes
// by stitch count.
#include "Seamio/Interfaces/SDTypes.h"

class SDS_TaperingZone {
public:
    static constexpr int kInactive = 0;
    static constexpr int kTapering = 1;
    static constexpr int kEnding = 2;

    SDS_TaperingZone() = default;
    SDS_TaperingZone(const SDS_TaperingZone&) = default;
    SDS_TaperingZone& operator=(const SDS_TaperingZone&) = default;
    virtual ~SDS_TaperingZone() = default;

    void Activate(bool endOfRepetition)
    {
        state = kTapering;
        shallHitEndOfRepetition = endOfRepetition;
    }
    void Deactivate() { state = kInactive; }
    void Ending() { state = kEnding; }
    bool IsActive() const { return state != kInactive; }
    bool IsTapering() const { return state == kTapering; }
    bool IsEnding() const { return state == kEnding; }
    bool ShallHitEndOfRepetition() const { return shallHitEndOfRepetition; }

    unsigned short GetAngle() const { return angle; }
    int GetLength() const { return length; }
    int GetScaleCentre() const { return scaleCentre; }
    SD_TAPERING_SHAPE_TYPE GetShape() const { return shape; }
    int GetXPosStart() const { return xPosStart; }
    int GetYPosStart() const { return yPosStart; }
    int GetYPosEnd() const { return static_cast<int>(static_cast<unsigned int>(yPosStart) + static_cast<unsigned int>(length)); }
    int GetState() const { return state; }
    void SetAngle(unsigned short a) { angle = a; }
    void SetLength(int l) { length = l; }
    void SetScaleCentre(int c) { scaleCentre = c; }
    void SetShape(SD_TAPERING_SHAPE_TYPE s) { shape = s; }
    void SetXPosStart(int x) { xPosStart = x; }
    void SetYPosStart(int y) { yPosStart = y; }
    int IncrementScaleCentre(int delta) { return scaleCentre = static_cast<int>(static_cast<unsigned int>(scaleCentre) + static_cast<unsigned int>(delta)); }
    int IncrementYPosStart(int delta) { return yPosStart = static_cast<int>(static_cast<unsigned int>(yPosStart) + static_cast<unsigned int>(delta)); }

private:
    unsigned short angle = 0;
    int length = 0;
    int state = kInactive;
    int scaleCentre = 0;
    bool shallHitEndOfRepetition = false;
    SD_TAPERING_SHAPE_TYPE shape = static_cast<SD_TAPERING_SHAPE_TYPE>(0);
    int xPosStart = 0;
    int yPosStart = 0;
};
