/*
 * Stores the flags, indexes, positions and stitch of one step in a sewing, together with an
 * optional jump stitch. The done flags decide whether it stands for a stitch or an end marker, and
 * the jump type decides whether the stored jump counts. Positions are kept in fixed point
 * whichever overload sets them, while stitches are kept as ifcSDStitchXyz and converted on reading
 * if asked. The setters check nothing against other fields, so whoever fills an entry must keep
 * flags, positions and stitches in agreement.
 */
#pragma once
// One position recorded by the prefetch decorator's walk ahead: everything a
// sewing iterator reports there. An entry with a done flag is an end marker,
// not a stitch to be sewn.
#include "Seamio/Containers/SDC_StitchDataContainer.h"
#include "Seamio/Interfaces/ifcSDStitchXyz.h"
#include "Seamio/Services/Coordinate.h"
#include "Seamio/Services/VFIXED.h"

// The type decides which getters report the jump: GetJumpStitch gives only JUMP, GetAnyJumpStitch
// gives JUMP and ITEM_CHANGE.
enum SDS_JUMP_STITCH_TYPE : int {
    SDS_JUMP_STITCH_TYPE_NONE = 0,
    SDS_JUMP_STITCH_TYPE_JUMP = 1,
    // The needle-positioning jump put in front of the first stitch after an item end.
    SDS_JUMP_STITCH_TYPE_ITEM_CHANGE = 2,
};

class SDS_PrefetchStitch {
public:
    SDS_PrefetchStitch() = default;
    SDS_PrefetchStitch(const SDS_PrefetchStitch&) = default;
    SDS_PrefetchStitch& operator=(const SDS_PrefetchStitch&) = default;
    virtual ~SDS_PrefetchStitch() = default;

    // Assigning a default entry sets both done flags to 1, so a cleared entry is an end marker
    // until both are set to 0.
    void Clear() { *this = SDS_PrefetchStitch(); }
    // The stitch is reset along with the type because operator== compares it even when no jump is
    // active; a leftover would make otherwise equal entries differ.
    void ClearJumpStitch()
    {
        jumpStitchType = SDS_JUMP_STITCH_TYPE_NONE;
        jumpStitch = ifcSDStitchXyz();
    }

    int IsDoneItem() const { return isDoneItem; }
    int IsDoneStitch() const { return isDoneStitch; }
    int IsFirstItem() const { return isFirstItem; }
    int IsFirstStitch() const { return isFirstStitch; }
    int TaperingBeginActive() const { return taperingBeginActive; }
    int TaperingEndActive() const { return taperingEndActive; }
    void SetIsDoneItem(int v) { isDoneItem = v; }
    void SetIsDoneStitch(int v) { isDoneStitch = v; }
    void SetIsFirstItem(int v) { isFirstItem = v; }
    void SetIsFirstStitch(int v) { isFirstStitch = v; }
    void SetTaperingBeginActive(int v) { taperingBeginActive = v; }
    void SetTaperingEndActive(int v) { taperingEndActive = v; }
    // SDS_PrefetchHandler::IsLast looks for this stricter state behind a stitch; IsAnyDone is the
    // wider test by which the handler treats an entry as a marker.
    bool IsAllDone() const { return isDoneItem != 0 && isDoneStitch != 0; }
    bool IsAnyDone() const { return isDoneItem != 0 || isDoneStitch != 0; }
    bool IsAllFirst() const { return isFirstItem != 0 && isFirstStitch != 0; }
    bool IsAnyFirst() const { return isFirstItem != 0 || isFirstStitch != 0; }
    bool TaperingActive() const { return taperingBeginActive != 0 || taperingEndActive != 0; }

    unsigned int GetCurrentItemIndex() const { return currentItemIndex; }
    void SetCurrentItemIndex(unsigned int v) { currentItemIndex = v; }
    unsigned short GetCurrentNodeId() const { return currentNodeId; }
    void SetCurrentNodeId(unsigned short v) { currentNodeId = v; }
    unsigned int GetCurrentStitchInItemIndex() const { return currentStitchInItemIndex; }
    void SetCurrentStitchInItemIndex(unsigned int v) { currentStitchInItemIndex = v; }
    unsigned int GetCurrentStitchInSewingIndex() const { return currentStitchInSewingIndex; }
    void SetCurrentStitchInSewingIndex(unsigned int v) { currentStitchInSewingIndex = v; }
    int GetScaleCentre() const { return scaleCentre; }
    void SetScaleCentre(int v) { scaleCentre = v; }
    unsigned short GetCurrentType() const { return currentType; }
    void SetCurrentType(unsigned short v) { currentType = v; }

    void GetCurrentStitch(ifcSDStitchXyz& out) const { out = currentStitch; }
    void GetCurrentStitch(SD_STITCH_UM& out) const { ToFixed(currentStitch, out); }
    void SetCurrentStitch(ifcSDStitchXyz const& s) { currentStitch = s; }
    // Stitch and type are set together; passing NONE stores a stitch that the jump getters will
    // not report.
    void SetJumpStitch(ifcSDStitchXyz const& s, SDS_JUMP_STITCH_TYPE type)
    {
        jumpStitch = s;
        jumpStitchType = type;
    }
    bool IsJumpStitch() const { return jumpStitchType == SDS_JUMP_STITCH_TYPE_JUMP; }
    // The handler's real index map uses this wider test, so an item-change jump gets an index of
    // its own although IsJumpStitch is false for it.
    bool IsAnyJumpStitch() const
    {
        return jumpStitchType == SDS_JUMP_STITCH_TYPE_JUMP || jumpStitchType == SDS_JUMP_STITCH_TYPE_ITEM_CHANGE;
    }
    int GetJumpStitch(ifcSDStitchXyz& out) const
    {
        // When 0 is returned, out is left untouched, so the caller must test the result before
        // using it.
        if (!IsJumpStitch()) return 0;
        out = jumpStitch;
        return 1;
    }
    int GetJumpStitch(SD_STITCH_UM& out) const
    {
        if (!IsJumpStitch()) return 0;
        ToFixed(jumpStitch, out);
        return 1;
    }
    int GetAnyJumpStitch(ifcSDStitchXyz& out) const
    {
        if (!IsAnyJumpStitch()) return 0;
        out = jumpStitch;
        return 1;
    }
    SDS_JUMP_STITCH_TYPE GetJumpStitchType() const { return jumpStitchType; }

    void SetCurrentStitchInItemPosition(Coordinate3D_T<VFIXED> const& p) { currentStitchInItemPosition = p; }
    void SetCurrentStitchInSewingPosition(Coordinate3D_T<VFIXED> const& p) { currentStitchInSewingPosition = p; }
    // Whole numbers are turned into fixed point on the way in, so the handler's sums and
    // operator== deal with one format.
    void SetCurrentStitchInItemPosition(Coordinate3D_T<int> const& p) { currentStitchInItemPosition = fixedOf(p); }
    void SetCurrentStitchInSewingPosition(Coordinate3D_T<int> const& p) { currentStitchInSewingPosition = fixedOf(p); }
    void GetCurrentStitchInItemPosition(Coordinate3D_T<VFIXED>& out) const { out = currentStitchInItemPosition; }
    void GetCurrentStitchInSewingPosition(Coordinate3D_T<VFIXED>& out) const { out = currentStitchInSewingPosition; }
    void GetCurrentStitchInItemPosition(Coordinate3D_T<int>& out) const { out = intOf(currentStitchInItemPosition); }
    void GetCurrentStitchInSewingPosition(Coordinate3D_T<int>& out) const { out = intOf(currentStitchInSewingPosition); }

    // Only the stitch turns round; the jump stitch and the positions stay.
    void InvertSewingDirection() { currentStitch.setM_y(-currentStitch.GetY()); }

    // The node id takes no part.
    bool operator==(const SDS_PrefetchStitch& o) const;
    bool operator!=(const SDS_PrefetchStitch& o) const { return !(*this == o); }

    // Each coordinate goes through VFIXED, while the command is copied as it is. It needs only the
    // given stitch, so the getters use it for the current and the jump stitch alike.
    static void ToFixed(ifcSDStitchXyz const& s, SD_STITCH_UM& out)
    {
        out.x = VFIXED(s.GetX());
        out.y = VFIXED(s.GetY());
        out.z = VFIXED(s.GetZ());
        out.command = s.GetCommand();
    }

private:
    static Coordinate3D_T<VFIXED> fixedOf(Coordinate3D_T<int> const& p)
    {
        return Coordinate3D_T<VFIXED>(VFIXED(p.getX()), VFIXED(p.getY()), VFIXED(p.getZ()));
    }
    static Coordinate3D_T<int> intOf(Coordinate3D_T<VFIXED> const& p)
    {
        return Coordinate3D_T<int>(static_cast<int>(p.getX()), static_cast<int>(p.getY()), static_cast<int>(p.getZ()));
    }

    int isDoneItem = 1;
    int isDoneStitch = 1;
    int isFirstItem = 0;
    int isFirstStitch = 0;
    int taperingBeginActive = 0;
    int taperingEndActive = 0;
    // Both positions are where currentStitch begins; adding the stitch's x, y and z gives where it
    // ends, as StoreNewest does for a marker.
    Coordinate3D_T<VFIXED> currentStitchInItemPosition;
    Coordinate3D_T<VFIXED> currentStitchInSewingPosition;
    SDS_JUMP_STITCH_TYPE jumpStitchType = SDS_JUMP_STITCH_TYPE_NONE;
    unsigned int currentItemIndex = 0;
    unsigned short currentNodeId = 0;
    unsigned int currentStitchInItemIndex = 0;
    unsigned int currentStitchInSewingIndex = 0;
    int scaleCentre = 0;
    // Counts only while jumpStitchType is JUMP or ITEM_CHANGE.
    ifcSDStitchXyz jumpStitch;
    ifcSDStitchXyz currentStitch;
    unsigned short currentType = 0;
};
