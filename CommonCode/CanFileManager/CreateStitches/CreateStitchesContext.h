#pragma once
// The sink every object writes its stitches into: scale, felting-needle setting, the
// stack of objects being stitched, a window of the run's recent stitches and colours,
// saved states and the generators' scratch record.
#include "CanFileManager/CreateStitches/StitchManagerContext.h"
#include "Fundamentals/Optional.h"
#include "Qh4Values/EmbStitch.h"
#include "Qh4Values/EmbThread.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ShapeListObjects {

class MyObject;

// The first value of the last random draw of the satin border's sharp-turn shortening.
inline constexpr int64_t kSatinBorderFirstRandom = 8;

// How an area connects its parts while it stitches; 0 outside areas.
enum class ECreateStitchesDivivirion : int32_t { None = 0, Connected = 1, CloseStitchingLines = 2 };

class ICreateStitchesContext {
public:
    virtual ~ICreateStitchesContext() = default;

    static std::unique_ptr<ICreateStitchesContext> MakeDefault(double sx, double sy,
                                                               QorSoftware::optional<int32_t> feltingNeedleLength);

    virtual CStitchManagerContext* GetStitchManagerContext() = 0;
    virtual ECreateStitchesDivivirion GetAreaDivivirion() const = 0;
    virtual void SetAreaDivivirion(ECreateStitchesDivivirion connection) = 0;
    virtual double GetSx() const = 0;
    virtual double GetSy() const = 0;
    virtual void SetSx(double sx) = 0;
    virtual void SetSy(double sy) = 0;
    virtual const QorSoftware::optional<int32_t>& GetFeltingNeedleLength() const = 0;
    // The last min(n, count) entries, oldest first; the array must have room for them.
    virtual uint64_t GetRecentStitches(uint64_t n, QorSoftware::Qh4::CEmbStitch* out) const = 0;
    virtual uint64_t GetRecentColours(uint64_t n, QorSoftware::Qh4::CEmbThread* out) const = 0;
    virtual void PushCurrentObject(const MyObject* object) = 0;
    virtual void PopCurrentObject() = 0;
    virtual uint32_t StitchesInCurrentObject() const = 0;
    virtual void Add(const QorSoftware::Qh4::CEmbStitch& stitch) = 0;
    virtual void Add(const QorSoftware::Qh4::CEmbThread& colour) = 0;
    // An object whose stitches already exist: its last stitches continue the history.
    virtual void Add(const MyObject& object) = 0;
    virtual void SetFeltingNeedleState(const MyObject& object) = 0;
    virtual void SetIsInFeltingBlock(bool inBlock) = 0;
    virtual bool GetIsInFeltingBlock() const = 0;
    virtual void PushState() = 0;
    virtual void PopState() = 0;
    virtual void* GetDib() = 0;
    virtual uint64_t GetStitchesCount() const = 0;
    virtual uint64_t GetColoursCount() const = 0;
    virtual void PopRecentStitches(uint64_t n) = 0;
    virtual void PopRecentColours(uint64_t n) = 0;
    virtual void ResetStitchManagerContext() = 0;
    // The last random draw of the satin borders of this run, so that a design stitches
    // the same whichever thread runs it; null when the context keeps none.
    virtual int64_t* GetSatinBorderLastRandom() { return nullptr; }
};

// Sets the context's area connection for the life of the guard; the previous value
// comes back when it ends, also when stitching throws.
class CAreaDivivirionScope {
public:
    CAreaDivivirionScope(ICreateStitchesContext& context, ECreateStitchesDivivirion connection)
        : m_context(&context), m_previous(context.GetAreaDivivirion())
    {
        context.SetAreaDivivirion(connection);
    }
    ~CAreaDivivirionScope()
    {
        if (m_context)
            m_context->SetAreaDivivirion(m_previous);
    }
    CAreaDivivirionScope(CAreaDivivirionScope&& other) noexcept
        : m_context(other.m_context), m_previous(other.m_previous)
    {
        other.m_context = nullptr;
    }
    CAreaDivivirionScope(const CAreaDivivirionScope&) = delete;
    CAreaDivivirionScope& operator=(const CAreaDivivirionScope&) = delete;
    CAreaDivivirionScope& operator=(CAreaDivivirionScope&&) = delete;

private:
    ICreateStitchesContext* m_context;
    ECreateStitchesDivivirion m_previous;
};

[[nodiscard]] inline CAreaDivivirionScope MakeAreaDivivirionScope(ICreateStitchesContext& context,
                                                                  ECreateStitchesDivivirion connection)
{
    return CAreaDivivirionScope(context, connection);
}

struct CCreateStitchesContext_State {
    struct StackItem {
        const MyObject* object = nullptr;
        uint32_t stitches = 0;
    };

    CStitchManagerContext* stitchManager = nullptr; // owned by the context
    std::vector<StackItem> currentObjects;
    QorSoftware::optional<int32_t> feltingNeedleLength;
    double sx = 1.0;
    double sy = 1.0;
    uint64_t recentStart = 0; // entries before this count as dropped
    std::vector<QorSoftware::Qh4::CEmbStitch> recentStitches;
    std::deque<QorSoftware::Qh4::CEmbThread> recentColours;
    bool inFeltingBlock = false;
};

class CCreateStitchesContext : public ICreateStitchesContext {
public:
    static constexpr uint64_t kRecentStitchLimit = 1048576;
    static constexpr uint64_t kRecentAfterObject = 256;
    static constexpr uint64_t kRecentColourLimit = 1048576;
    static constexpr uint64_t kCompactEvery = 4096;

    CCreateStitchesContext(double sx, double sy, QorSoftware::optional<int32_t> feltingNeedleLength);
    ~CCreateStitchesContext() override;
    CCreateStitchesContext(const CCreateStitchesContext&) = delete;
    CCreateStitchesContext& operator=(const CCreateStitchesContext&) = delete;

    CStitchManagerContext* GetStitchManagerContext() override { return m_state.stitchManager; }
    ECreateStitchesDivivirion GetAreaDivivirion() const override { return m_areaConnection; }
    void SetAreaDivivirion(ECreateStitchesDivivirion connection) override { m_areaConnection = connection; }
    double GetSx() const override { return m_state.sx; }
    double GetSy() const override { return m_state.sy; }
    void SetSx(double sx) override { m_state.sx = sx; }
    void SetSy(double sy) override { m_state.sy = sy; }
    const QorSoftware::optional<int32_t>& GetFeltingNeedleLength() const override
    {
        return m_state.feltingNeedleLength;
    }
    uint64_t GetRecentStitches(uint64_t n, QorSoftware::Qh4::CEmbStitch* out) const override;
    uint64_t GetRecentColours(uint64_t n, QorSoftware::Qh4::CEmbThread* out) const override;
    void PushCurrentObject(const MyObject* object) override;
    void PopCurrentObject() override;
    uint32_t StitchesInCurrentObject() const override;
    void Add(const QorSoftware::Qh4::CEmbStitch& stitch) override;
    void Add(const QorSoftware::Qh4::CEmbThread& colour) override;
    void Add(const MyObject& object) override;
    void SetFeltingNeedleState(const MyObject& object) override;
    void SetIsInFeltingBlock(bool inBlock) override { m_state.inFeltingBlock = inBlock; }
    bool GetIsInFeltingBlock() const override { return m_state.inFeltingBlock; }
    void PushState() override;
    void PopState() override;
    void* GetDib() override { return nullptr; }
    uint64_t GetStitchesCount() const override;
    uint64_t GetColoursCount() const override { return m_state.recentColours.size(); }
    void PopRecentStitches(uint64_t n) override;
    void PopRecentColours(uint64_t n) override;
    void ResetStitchManagerContext() override;
    int64_t* GetSatinBorderLastRandom() override { return &m_satinBorderLastRandom; }

private:
    void TrimRecentStitches(uint64_t limit);
    void AppendRecentColour(const QorSoftware::Qh4::CEmbThread& colour);

    CCreateStitchesContext_State m_state;
    std::vector<CCreateStitchesContext_State> m_saved;
    ECreateStitchesDivivirion m_areaConnection = ECreateStitchesDivivirion::None;
    // Beside the scratch record, and like it not part of the saved states.
    int64_t m_satinBorderLastRandom = kSatinBorderFirstRandom;
};

// Timing diagnostics of object creation: accepted and without effect.
void SetShowObjCreateTimings(bool show);
void SetObjCreateTimingsFilter(std::function<bool(const std::string& name, double seconds)> filter);

} // namespace ShapeListObjects
