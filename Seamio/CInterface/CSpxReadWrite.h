#pragma once
// The state of one call of a C entry point: the points read or to be written,
// the foot name, the tension and the kind of pattern read.
#include <memory>
#include <string>
#include <vector>

#include "Seamio/CInterface/SeamioCInterface.h"

namespace QorSoftware::Spx {

class CSpxReadWrite {
public:
    CSpxReadWrite();
    ~CSpxReadWrite();
    CSpxReadWrite(const CSpxReadWrite&) = delete;
    CSpxReadWrite& operator=(const CSpxReadWrite&) = delete;

    // The codes of QorSpxLoad; on success the points are laid out from 0 (see below).
    int Load(Seamio_Stream const& stream, QorSpxBrandsAllow allowed, bool throwOnError);
    int LoadFromVp3(Seamio_Stream const& stream);
    // The codes of QorSpxSave, for the points, foot and tension set before.
    int Save(Seamio_Stream const& stream, bool startAtFirstPoint, QorSpxBrandsAllow brands);
    // The count, with points at the first point or null when there is none.
    unsigned int GetPoints(PointI*& points);
    void SetPoints(PointI const* points, unsigned int count);
    void SetFoot(std::wstring const& foot);
    std::wstring const& GetFoot() const;
    void SetTension(unsigned int tension);
    int GetTension() const;
    // 1 for a pattern of the wide kind, else 0.
    int GetDesignType() const;

    // Moves the points right so none is left of 0, and down so none is below 0
    // or, when the pattern reaches beyond its band (90 or, wide, 600), up to it.
    static void ShiftPoints(std::vector<PointI>& points, int designType);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace QorSoftware::Spx
