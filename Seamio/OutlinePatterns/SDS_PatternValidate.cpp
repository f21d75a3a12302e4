/*
 * Drives a pattern through its settings with the pattern's own step and mirror methods, reading
 * the outline status after those calls to learn whether a generation failed. The first status that
 * is not OK raises a failed flag passed by reference through the helpers, and that flag ends every
 * loop. The step counter is shared by the sweeps and both mirror cycles. The remaining methods
 * leave status and counter alone: they compare user dimensions with the scale limits, or turn
 * stitches and outlines into integer points.
 */
#include "Seamio/OutlinePatterns/SDS_PatternValidate.h"

#include "Seamio/Containers/SDC_StitchDataContainer.h"
#include "Seamio/Interfaces/ifcSDOutlinePattern.h"
#include "Seamio/Interfaces/ifcSDPattern.h"
#include "Seamio/Interfaces/ifcSDSewingIterator.h"
#include "Seamio/PatternModel/SDPatternRecords.h"

ifcSDPatternValidate* ifcSDPatternValidate::theInstance = nullptr;

ifcSDPatternValidate::ifcSDPatternValidate()
{
    if (!theInstance) theInstance = this;
}

ifcSDPatternValidate::~ifcSDPatternValidate() { cleanUpRelations(); }

// A second validator going away leaves the library's in place.
void ifcSDPatternValidate::cleanUpRelations()
{
    if (theInstance == this) theInstance = nullptr;
}

SDS_PatternValidate::SDS_PatternValidate() { initRelations(); }

SDS_PatternValidate::~SDS_PatternValidate() { deleteItsSDS_OutlineStatus(); }

void SDS_PatternValidate::clearStatus()
{
    if (itsSDS_OutlineStatus) itsSDS_OutlineStatus->clear();
}

int SDS_PatternValidate::isStatusOk() const
{
    // A missing status object counts as not OK.
    return itsSDS_OutlineStatus && itsSDS_OutlineStatus->getStatus() == SD_OUTLINE_STATUS_OK ? 1 : 0;
}

unsigned char SDS_PatternValidate::validate(ifcSDPattern* pattern)
{
    if (!pattern) return kValidateNoPattern;
    // The walk stops at any status that is not OK, so one left from an earlier run would count
    // against this pattern. tryAllSettings does not clear it itself.
    clearStatus();
    return tryAllSettings(pattern);
}

template <class Op>
void SDS_PatternValidate::sweep(Op op, int& failed)
{
    int cont = 1;
    for (int steps = 0; cont && !failed && steps < kMaxStepsPerSweep; ++steps) {
        // The step comes first and the status is read after it, so a failure is caught even when
        // the step reports that it was the last.
        cont = op();
        ++m_validateCnt;
        if (!isStatusOk()) failed = 1;
    }
}

// Flips one axis per turn, so (L, W) runs 0,0 to 0,1 to 1,1 to 1,0 and back to 0,0. A full cycle
// is four flips, the last undoing the length mirror. A flip that returns 0 ends the cycle early.
void SDS_PatternValidate::mirrorCycleA(ifcSDPattern* p, int& failed)
{
    int L = 0, W = 0, cont = 1;
    while (cont && !failed) {
        ++m_validateCnt;
        if (!L && !W) {
            W = 1;
            cont = p->WidthMirror();
        } else if (!L && W) {
            L = 1;
            cont = p->LengthMirror();
        } else if (L && W) {
            W = 0;
            cont = p->WidthMirror();
        } else {
            L = 0;
            p->LengthMirror();
            cont = 0;
        }
        if (!isStatusOk()) failed = 1;
    }
}

void SDS_PatternValidate::mirrorCycleB(ifcSDPattern* p, int& failed)
{
    int L = 0, W = 0, cont = 1;
    while (cont && !failed) {
        // Tests the setting as it was reached, before any flip. The flips then run in the opposite
        // order to the other cycle: length, width, length, width.
        if (!isStatusOk()) failed = 1;
        else ++m_validateCnt;
        if (failed) break;
        if (!L && !W) {
            L = 1;
            cont = p->LengthMirror();
        } else if (L && !W) {
            W = 1;
            cont = p->WidthMirror();
        } else if (L && W) {
            L = 0;
            cont = p->LengthMirror();
        } else {
            cont = 0;
            W = 0;
            p->WidthMirror();
        }
        if (!isStatusOk()) failed = 1;
    }
}

// Nothing restores the settings afterwards: on failure the pattern stays at the combination that
// failed.
unsigned char SDS_PatternValidate::tryAllSettings(ifcSDPattern* p)
{
    if (!p) return 0;
    int failed = 0;
    m_validateCnt = 0;
    sweep([p] { return p->DensityInc(); }, failed);
    sweep([p] { return p->WidthInc(); }, failed);
    sweep([p] { return p->LengthDec(); }, failed);
    mirrorCycleA(p, failed);
    // After clean sweeps the count restarts, so it covers only the nested walk. After a failed
    // sweep it keeps the steps taken so far.
    if (!failed) m_validateCnt = 0;

    int atMin = 0, atMax = 0;
    p->DensityLimit(atMin, atMax);
    // Each axis walks away from the end it stands at: up from the minimum, otherwise down.
    bool densityUp = atMin != 0;
    int densityCont = 1;
    for (int d = 0; densityCont && !failed && d < kMaxStepsPerSweep; ++d) {
        p->WidthLimit(atMin, atMax);
        bool widthUp = atMin != 0;
        int widthCont = 1;
        for (int w = 0; widthCont && !failed && w < kMaxStepsPerSweep; ++w) {
            p->LengthLimit(atMin, atMax);
            // Read again for each width, because the previous pass left length at its other end.
            // If one pass climbs from minimum to maximum, the next finds atMin 0 and steps back
            // down, so no rewind is needed.
            bool lengthUp = atMin != 0;
            int lengthCont = 1;
            for (int l = 0; lengthCont && !failed && l < kMaxStepsPerSweep; ++l) {
                mirrorCycleB(p, failed);
                if (!failed) lengthCont = lengthUp ? p->LengthInc() : p->LengthDec();
            }
            if (!failed) widthCont = widthUp ? p->WidthInc() : p->WidthDec();
        }
        if (!failed) {
            progress();
            densityCont = densityUp ? p->DensityInc() : p->DensityDec();
        }
    }
    // Runs after a failure too, whereas progress is called only for a density whose widths and
    // lengths all passed.
    progressEnd();
    return static_cast<unsigned char>(failed);
}

unsigned char SDS_PatternValidate::scaleCheck(ifcSDPattern* p)
{
    if (!p) return 0;
    SD_SCALE_SETTINGS S = p->GetScaleSettings();
    SD_SETTING U = p->GetUserSettings();
    // Both limits are inclusive. A null pattern gives 0, the same result as one in range.
    bool lengthIn = U.length >= S.lengthMin && U.length <= S.lengthMax;
    bool widthIn = U.width >= S.widthMin && U.width <= S.widthMax;
    return lengthIn && widthIn ? 0 : kScaleOutOfRange;
}

int SDS_PatternValidate::iterate(ifcSDPattern* p, std::list<Coordinate3D_T<int>>& points)
{
    if (!p) return 0;
    ifcSDSewingIterator* it = p->CreateSewingIterator();
    if (!it) return 0;
    // The list is emptied only once an iterator exists, so a return of 0 leaves the caller's
    // points as they were.
    points.clear();
    bool first = true;
    for (it->FirstItem(SD_DIRECTION_FORWARD); !it->IsDoneItem(SD_DIRECTION_FORWARD); it->NextItem(SD_DIRECTION_FORWARD)) {
        // Later items start from the origin: each item's stitches are its own.
        Coordinate3D_T<int> position = first ? it->GetCurrentStitchInSewingPosition() : Coordinate3D_T<int>();
        first = false;
        SD_STITCH_UM jump;
        if (it->GetJumpStitch(jump))
            position = position + Coordinate3D_T<int>(static_cast<int>(jump.x), static_cast<int>(jump.y), static_cast<int>(jump.z));
        // The point after the jump is stored before any stitch, so each item adds at least one.
        // From a start x of 10, a jump of 5 and stitches of 3 and 3 give 15, 18, 21.
        points.push_back(position);
        for (it->FirstStitch(SD_DIRECTION_FORWARD); !it->IsDoneStitch(SD_DIRECTION_FORWARD);
             it->NextStitch(SD_DIRECTION_FORWARD)) {
            SD_STITCH_UM stitch;
            it->GetCurrentStitch(stitch);
            position = position
                + Coordinate3D_T<int>(static_cast<int>(stitch.x), static_cast<int>(stitch.y), static_cast<int>(stitch.z));
            points.push_back(position);
        }
    }
    // The iterator belongs to this method once created.
    delete it;
    return 1;
}

int SDS_PatternValidate::iterateOutline(ifcSDPattern* p, std::list<Coordinate3D_T<int>>& left,
    std::list<Coordinate3D_T<int>>& right)
{
    if (!p) return 0;
    ifcSDOutlinePattern* outline = p->GetOutlinePatternIfc();
    if (!outline) return 0;
    std::list<SD_OUTLINE_DATA> objects = outline->GetObjectdata();
    SD_SETTING T = p->GetSettings();
    SD_SCALE_SETTINGS S = p->GetScaleSettings();
    // An empty scale maximum leaves the axis unscaled.
    float scaleY = S.lengthMax ? static_cast<float>(T.length) / static_cast<float>(S.lengthMax) : 1.0f;
    float scaleX = S.widthMax ? static_cast<float>(T.width) / static_cast<float>(S.widthMax) : 1.0f;
    left.clear();
    right.clear();
    // No objects still counts as success, with both lists empty.
    if (objects.empty()) return 1;
    const SD_OUTLINE_OBJECT_DATA& first = objects.front().outline;
    // Scales each point and negates y. With length 50 of a maximum 100 and width at its maximum,
    // (10, 20) becomes (10, -10).
    auto place = [&](const SD_OUTLINE_LINE& line, std::list<Coordinate3D_T<int>>& out) {
        for (const SD_OUTLINE_POINT& q : line)
            out.emplace_back(SeamioDetail::truncToInt32(static_cast<float>(q.x) * scaleX),
                SeamioDetail::truncToInt32(-(static_cast<float>(q.y) * scaleY)), 0);
    };
    // Only the first object's outline is placed; later objects are ignored.
    place(first.right, right);
    place(first.left, left);
    return 1;
}
