/*
 * Routes the stitches of a run to the buffer of the object on top of the stack and records them in
 * a bounded history that can be read back. An object is pushed before it stitches and popped
 * afterwards; in between, Add feeds both its buffer and the history, while an object that is
 * already stitched adds just its tail to the history. Recent stitches lie in a vector with a
 * moving start index, so counts and trims have to respect recentStart. PushState copies the state
 * record and PopState brings the latest copy back.
 */
#include "CanFileManager/CreateStitches/CreateStitchesContext.h"

#include "CanFileManager/MyObject.h"
#include "CanFileManager/ObjectViews.h"
#include "Qh4Values/ColourEffect.h"

#include <algorithm>
#include <cstring>

namespace ShapeListObjects {

using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbThread;
using QorSoftware::Qh4::EmbStitchType;

void Make(CStitchManagerContext*& record) { record = new CStitchManagerContext{}; }

void Destroy(CStitchManagerContext* record) { delete record; }

std::unique_ptr<ICreateStitchesContext> ICreateStitchesContext::MakeDefault(
    double sx, double sy, QorSoftware::optional<int32_t> feltingNeedleLength)
{
    return std::make_unique<CCreateStitchesContext>(sx, sy, feltingNeedleLength);
}

CCreateStitchesContext::CCreateStitchesContext(double sx, double sy,
                                               QorSoftware::optional<int32_t> feltingNeedleLength)
{
    Make(m_state.stitchManager);
    m_state.sx = sx;
    m_state.sy = sy;
    m_state.feltingNeedleLength = feltingNeedleLength;
}

// Destroyed once here: saved states hold copies of the same pointer and do not own the record.
CCreateStitchesContext::~CCreateStitchesContext() { Destroy(m_state.stitchManager); }

uint64_t CCreateStitchesContext::GetStitchesCount() const
{
    // Entries before recentStart are dropped but may still be in the vector, so its size alone
    // would count too many.
    return m_state.recentStitches.size() - m_state.recentStart;
}

uint64_t CCreateStitchesContext::GetRecentStitches(uint64_t n, CEmbStitch* out) const
{
    // Asking for more than is kept gives what there is; when that is nothing, the array is not
    // touched.
    const uint64_t k = std::min(n, GetStitchesCount());
    if (k == 0)
        return 0;
    std::copy(m_state.recentStitches.end() - std::ptrdiff_t(k), m_state.recentStitches.end(), out);
    return k;
}

uint64_t CCreateStitchesContext::GetRecentColours(uint64_t n, CEmbThread* out) const
{
    const uint64_t k = std::min<uint64_t>(n, m_state.recentColours.size());
    if (k == 0)
        return 0;
    std::copy(m_state.recentColours.end() - std::ptrdiff_t(k), m_state.recentColours.end(), out);
    return k;
}

void CCreateStitchesContext::PushCurrentObject(const MyObject* object)
{
    // The object is neither copied nor owned and must outlive its place on the stack. A null
    // object is allowed and makes Add discard stitches and colours while it is on top.
    m_state.currentObjects.push_back({object, 0});
}

void CCreateStitchesContext::PopCurrentObject()
{
    if (!m_state.currentObjects.empty())
        m_state.currentObjects.pop_back();
}

uint32_t CCreateStitchesContext::StitchesInCurrentObject() const
{
    if (m_state.currentObjects.empty() || !m_state.currentObjects.back().object)
        return 0;
    return m_state.currentObjects.back().stitches;
}

// Drops the oldest live entries in one step, so the live entries are those a
// one-by-one drop would keep. The dropped prefix is removed once it is at least
// the compaction size and at least as long as the live part: each stitch is then
// moved a bounded number of times, however large the window.
void CCreateStitchesContext::TrimRecentStitches(uint64_t limit)
{
    const uint64_t live = GetStitchesCount();
    // With 300 live entries and a limit of 256 the start moves on by 44; no stitch is moved in
    // memory yet.
    if (live > limit)
        m_state.recentStart += live - limit;
    // At a limit of 256 the prefix goes once it reaches 4096 entries. With a full window of
    // 1048576 it waits until the prefix is just as long, so the vector can grow to about twice the
    // limit.
    if (m_state.recentStart >= std::max(kCompactEvery, std::min(live, limit))) {
        auto& list = m_state.recentStitches;
        list.erase(list.begin(), list.begin() + std::ptrdiff_t(m_state.recentStart));
        m_state.recentStart = 0;
    }
}

void CCreateStitchesContext::AppendRecentColour(const CEmbThread& colour)
{
    m_state.recentColours.push_back(colour);
    while (m_state.recentColours.size() > kRecentColourLimit)
        m_state.recentColours.pop_front();
}

void CCreateStitchesContext::Add(const CEmbStitch& stitch)
{
    // An empty stack is treated as a null object: the stitch goes nowhere.
    if (m_state.currentObjects.empty() || !m_state.currentObjects.back().object)
        return;
    auto& top = m_state.currentObjects.back();
    // Counts at scope exit: the stitch is not yet included while it is being added, and it is
    // counted even if the buffer or the history throws.
    struct Count {
        uint32_t& n;
        ~Count() { ++n; }
    } count{top.stitches};
    auto buffer = top.object->GetStitchBuffer();
    buffer->Add(stitch);
    m_state.recentStitches.push_back(stitch);
    TrimRecentStitches(kRecentStitchLimit);
}

void CCreateStitchesContext::Add(const CEmbThread& colour)
{
    if (m_state.currentObjects.empty() || !m_state.currentObjects.back().object)
        return;
    auto buffer = m_state.currentObjects.back().object->GetStitchBuffer();
    buffer->Add(colour);
    AppendRecentColour(colour);
}

// Leaves the stack and its stitch counts alone: the object has its stitches already, and just the
// history has to continue from them.
void CCreateStitchesContext::Add(const MyObject& object)
{
    SetFeltingNeedleState(object);
    auto buffer = object.GetStitchBuffer();
    // The call with a null array gives the number to make room for, with 256 as the most asked
    // for; the second call fills the array.
    const uint32_t n = buffer->GetStitches(nullptr, uint32_t(kRecentAfterObject));
    std::vector<CEmbStitch> last(n);
    if (n != 0)
        buffer->GetStitches(last.data(), n);
    for (const auto& s : last)
        m_state.recentStitches.push_back(s);
    // Shortens the whole history, not just this object's share: 1000 live stitches plus 40 new
    // ones leave 256, of which 216 are old.
    TrimRecentStitches(kRecentAfterObject);
    // One colour is requested per colour change among these stitches, so the colour history grows
    // in step with the stitch history.
    const uint32_t k = uint32_t(std::count_if(last.begin(), last.end(), [](const CEmbStitch& s) {
        return s.stitchType == EmbStitchType::ColourChange;
    }));
    if (k == 0)
        return;
    const uint32_t m = buffer->GetColours(nullptr, k);
    std::vector<CEmbThread> colours(m);
    if (m != 0)
        buffer->GetColours(colours.data(), m);
    for (const auto& c : colours)
        AppendRecentColour(c);
}

void CCreateStitchesContext::SetFeltingNeedleState(const MyObject& object)
{
    // Objects of other kinds leave the setting as it was, so a colour object governs those that
    // follow it.
    if (object.ObjectName() != ObjectTypes::ColourStitch)
        return;
    // Cleared first, so a colour without an effect, or with a different one, ends a felting block.
    m_state.inFeltingBlock = false;
    if (const auto* colour = dynamic_cast<const IColourChangeView*>(&object)) {
        const auto effect = colour->GetEmbThread().colourEffect;
        if (effect && effect->Type() == QorSoftware::Qh4::ColourEffectType::FeltingNeedle)
            m_state.inFeltingBlock = true;
    }
}

// Copies the recent stitches too, so the cost grows with the history. The scratch record is shared
// through its pointer: what is written to it later survives PopState, as do the area connection
// and the last random draw, which lie outside the state.
void CCreateStitchesContext::PushState() { m_saved.push_back(m_state); }

void CCreateStitchesContext::PopState()
{
    // A pop without a matching push changes nothing.
    if (m_saved.empty())
        return;
    m_state = std::move(m_saved.back());
    m_saved.pop_back();
}

void CCreateStitchesContext::PopRecentStitches(uint64_t n)
{
    const uint64_t k = std::min(n, GetStitchesCount());
    // Cuts from the end of the live part and cannot reach below recentStart. Object buffers and
    // their stitch counts are not changed.
    m_state.recentStitches.resize(m_state.recentStitches.size() - size_t(k));
}

void CCreateStitchesContext::PopRecentColours(uint64_t n)
{
    const uint64_t k = std::min<uint64_t>(n, m_state.recentColours.size());
    m_state.recentColours.erase(m_state.recentColours.end() - std::ptrdiff_t(k), m_state.recentColours.end());
}

// Overwrites the record in place, so pointers handed out earlier and those in saved states stay
// valid.
void CCreateStitchesContext::ResetStitchManagerContext() { *m_state.stitchManager = CStitchManagerContext{}; }

void SetShowObjCreateTimings(bool) {}

void SetObjCreateTimingsFilter(std::function<bool(const std::string&, double)>) {}

} // namespace ShapeListObjects
