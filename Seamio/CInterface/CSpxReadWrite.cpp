/*
 * Keeps what one read or save needs and lends it to a CPattern that lives only for that call.
 * Loading fills the points, foot, tension and kind, then moves the points into their band. Saving
 * passes the points, foot and tension on, so they have to be set first.
 */
#include "Seamio/CInterface/CSpxReadWrite.h"

#include <algorithm>
#include <climits>

#include "Seamio/CInterface/CPattern.h"

namespace QorSoftware::Spx {
namespace {
constexpr int kBandWide = 600;
constexpr int kBandNarrow = 90;
} // namespace

struct CSpxReadWrite::State {
    std::vector<PointI> points;
    std::wstring foot;
    int tension = 0;
    int designType = 0;
};

// State is complete only in this source file, so the constructor and destructor that make and free
// it have to be defined here.
CSpxReadWrite::CSpxReadWrite() : m_state(std::make_unique<State>()) {}
CSpxReadWrite::~CSpxReadWrite() = default;

void CSpxReadWrite::ShiftPoints(std::vector<PointI>& points, int designType)
{
    // An empty list leaves these start values in place; both shifts then come out as 0.
    int minX = INT_MAX, minY = INT_MAX, maxY = -INT_MAX;
    for (const PointI& p : points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const int dx = minX < 0 ? -minX : 0;
    const int band = designType == 1 ? kBandWide : kBandNarrow;
    // The upper edge is tested first. In the narrow band, y from 10 to 100 gives 90 - 100 = -10
    // and ends as 0 to 90; y from -20 to 50 gives 20 and ends as 0 to 70.
    const int dy = maxY > band ? band - maxY : (minY < 0 ? -minY : 0);
    if (dx == 0 && dy == 0) return;
    for (PointI& p : points) {
        p.x += dx;
        p.y += dy;
    }
}

int CSpxReadWrite::Load(Seamio_Stream const& stream, QorSpxBrandsAllow allowed, bool throwOnError)
{
    CPattern pattern;
    const int result = pattern.Load(stream, m_state->points, allowed, throwOnError);
    if (result != 0) return result;
    m_state->designType = pattern.IsWide() ? 1 : 0;
    m_state->foot = pattern.GetFoot();
    m_state->tension = pattern.GetTension();
    ShiftPoints(m_state->points, m_state->designType);
    return 0;
}

int CSpxReadWrite::Save(Seamio_Stream const& stream, bool startAtFirstPoint, QorSpxBrandsAllow brands)
{
    CPattern pattern;
    pattern.SetupData(m_state->points.data(), static_cast<int>(m_state->points.size()));
    pattern.SetFoot(m_state->foot);
    pattern.SetTension(m_state->tension);
    return pattern.Save(stream, startAtFirstPoint, brands);
}

// These points are not shifted into a band, and foot, tension and kind keep their values.
int CSpxReadWrite::LoadFromVp3(Seamio_Stream const& stream) { return CPattern().LoadFromVp3(stream, m_state->points); }

unsigned int CSpxReadWrite::GetPoints(PointI*& points)
{
    // The pointer is into the state's own vector: it ends with this object or when more points are
    // added.
    points = m_state->points.empty() ? nullptr : m_state->points.data();
    return static_cast<unsigned int>(m_state->points.size());
}

void CSpxReadWrite::SetPoints(PointI const* points, unsigned int count)
{
    // Appends, so a second call adds to the first; a null pointer adds nothing, whatever the
    // count.
    if (points) m_state->points.insert(m_state->points.end(), points, points + count);
}

void CSpxReadWrite::SetFoot(std::wstring const& foot) { m_state->foot = foot; }
std::wstring const& CSpxReadWrite::GetFoot() const { return m_state->foot; }
void CSpxReadWrite::SetTension(unsigned int tension) { m_state->tension = static_cast<int>(tension); }
int CSpxReadWrite::GetTension() const { return m_state->tension; }
int CSpxReadWrite::GetDesignType() const { return m_state->designType; }

} // namespace QorSoftware::Spx
