/*
 * Tests set the fields of the fake pattern directly and then tell the attached iterators about the
 * change through notifyPropertyStatusChanged() or deleted(). The walk helpers turn an iterator's
 * output into plain vectors of integer stitches. These can be compared as a whole, also against
 * the reverse of a walk in the other direction.
 */
#pragma once
// Helpers of the iterator tests, fuzz entries and benchmarks: a pattern whose every setting the test sets and
// whose changes it notifies, and walks that collect what an iterator hands out.
#include <algorithm>
#include <vector>

#include "Seamio/Interfaces/ifcSDPatternObserver.h"
#include "Seamio/Interfaces/ifcSDStitchXyz.h"
#include "Seamio/PatternModel/SDS_IfcPattern.h"
#include "Seamio/PatternModel/SDS_TaperingHelper.h"
#include "Seamio/StitchIterators/SDS_IfcStitchIterator.h"
#include "StitchDataTestSupport.h"

// Answers an iterator's questions from public fields. Setting a field alone notifies nobody, so a
// test that changes one during a walk has to send the status itself.
class FakePattern : public SDS_IfcPattern {
public:
    explicit FakePattern(RCPtr<SDC_StitchDataContainer> data) : mutex(SharedMutex::CreateModelMutex()), data(data)
    {
        // Without a container the default properties are used, so a null pointer is allowed here.
        SD_GEOMETRIC_PROPERTIES g = data.get() ? data->GetGeometricProperties() : SD_GEOMETRIC_PROPERTIES();
        // Width and length start as the natural size of the stitch data, so no scaling is asked
        // for until a test changes them.
        width = static_cast<unsigned int>(g.maxX - g.minX);
        length = static_cast<unsigned int>(g.maxY - g.minY);
    }
    // Duplicates are not filtered: an observer attached twice is told twice.
    void AttachInternalObserver(ifcSDPatternObserver* o) override { observers.push_back(o); }
    void DetachInternalObserver(ifcSDPatternObserver* o) override
    {
        // Removes all entries of this observer, and does nothing if it was not attached.
        observers.erase(std::remove(observers.begin(), observers.end(), o), observers.end());
    }
    int GetFabricSettings(SD_FABRIC, SD_SETTING&, SD_SETTING&, SD_SEW_RECOMMENDATIONS&, SD_SCALE_SETTINGS&,
        SD_PATTERN_STATIC_PARAMETERS&) const override
    {
        // Leaves the output arguments untouched.
        return 0;
    }
    unsigned int GetLength() const override { return length; }
    int GetLengthBalance() const override { return lengthBalance; }
    int GetMachineSettingsAwareness() const override { return awareness; }
    int GetMirrorLength() const override { return mirrorLength; }
    int GetMirrorWidth() const override { return mirrorWidth; }
    int GetNeedleStartPos() const override { return needleStart; }
    ifcSDPatternCreate* GetPatternCreateIfc() override { return nullptr; }
    SD_STITCH_DATA GetStitchData() const override { return SD_STITCH_DATA(); }
    RCPtr<SDC_StitchDataContainer> GetStitchDataContainer() const override { return data; }
    // The settings below, with the rules' lengths.
    void GetTaperingSettings(SD_GEOMETRIC_PROPERTIES const& g, SD_TAPERING_SHAPE_TYPE& bs, SD_TAPERING_SHAPE_TYPE& es,
        unsigned short& ba, unsigned short& ea, unsigned int& bl, unsigned int& el) const override
    {
        bs = static_cast<SD_TAPERING_SHAPE_TYPE>(beginShape);
        es = static_cast<SD_TAPERING_SHAPE_TYPE>(endShape);
        ba = beginAngle;
        ea = endAngle;
        // Uses the width of the geometry passed in and not the width field, so a user width set by
        // the test has no effect on the tapering lengths.
        float w = static_cast<float>(g.maxX - g.minX);
        bl = static_cast<unsigned int>(SDS_TaperingHelper::GetTaperingLength(w, bs, ba));
        el = static_cast<unsigned int>(SDS_TaperingHelper::GetTaperingLength(w, es, ea));
    }
    unsigned int GetWidth() const override { return width; }
    int GetWidthBalance() const override { return widthBalance; }
    unsigned int GetWidthBaseline() const override { return baseline; }
    void notifyPropertyStatusChanged(unsigned int status) override
    {
        // Held for the whole round of notifications, so observers run with the model mutex locked.
        QORGuard guard(mutex->GetTheMutex());
        // Loops over a copy because an observer may attach or detach in its callback, which would
        // invalidate iterators into the real list. One that is detached meanwhile is still called
        // in this round.
        for (ifcSDPatternObserver* o : std::vector<ifcSDPatternObserver*>(observers)) o->NotifyPropertyStatusChanged(status);
    }
    // Plays the end of the pattern's life while the object itself stays alive. The list is emptied
    // afterwards, so later notifications reach nobody.
    void deleted()
    {
        for (ifcSDPatternObserver* o : std::vector<ifcSDPatternObserver*>(observers)) o->NotifyDelete();
        observers.clear();
    }

    RCPtr<SharedMutex> mutex;
    RCPtr<SDC_StitchDataContainer> data;
    // Not owned: an observer has to detach, or deleted() has to run, before the observer goes
    // away.
    std::vector<ifcSDPatternObserver*> observers;
    unsigned int width = 0;
    unsigned int length = 0;
    int lengthBalance = 0;
    int widthBalance = 0;
    int awareness = 0;
    int mirrorLength = 0;
    int mirrorWidth = 0;
    int needleStart = 0;
    unsigned int baseline = 0;
    // The shapes are plain ints, cast to the enumeration on reading, so that a test can also set
    // values outside it.
    int beginShape = 0;
    int endShape = 0;
    unsigned short beginAngle = 0;
    unsigned short endAngle = 0;
};

struct Stitch {
    int x, y, z;
    SD_COMMAND command;
    // Compares all three coordinates and the command.
    bool operator==(const Stitch&) const = default;
};

inline Stitch Current(const ifcSDStitchIterator& it)
{
    SD_STITCH_UM s;
    // A marker: if the iterator leaves the stitch unwritten, 99 shows up in the result instead of
    // a plausible command.
    s.command = 99;
    it.GetCurrentStitch(s);
    return Stitch {static_cast<int>(s.x), static_cast<int>(s.y), static_cast<int>(s.z), s.command};
}

// Every stitch of a walk in one direction, bounded so that a hang fails instead.
inline std::vector<Stitch> Walk(ifcSDStitchIterator& it, SD_DIRECTION direction, std::size_t bound = 100000)
{
    std::vector<Stitch> out;
    it.First(direction);
    // IsDone() is asked before the first read, so an empty sequence gives an empty vector. On a
    // hang the result has exactly bound entries, and the comparison in the test then fails.
    while (!it.IsDone(direction) && out.size() < bound) {
        out.push_back(Current(it));
        it.NextStitch(direction);
    }
    return out;
}

// Takes its argument by value, so the caller's walk stays in its original order.
inline std::vector<Stitch> Reversed(std::vector<Stitch> v)
{
    std::reverse(v.begin(), v.end());
    return v;
}

// SDC001 stitch data in micrometres.
inline RCPtr<SDC_StitchDataContainer> Chunk(const std::vector<unsigned char>& bytes)
{
    // A resolution of 1 on all axes makes one step of the data one micrometre.
    return MakeContainer(SD_STITCH_DATA_SDC001, bytes, 1, 1, 1);
}
