#pragma once
// A sub-design: one sequence of stitches sewn in order, split into colour blocks.
// The n-th colour-change stitch begins block n, whose thread is threads[n]; only
// AddColourStitch and PopLastStitch keep the two lists in step.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Qh4Values/EmbStitch.h"
#include "Qh4Values/EmbThread.h"
#include "Qh4/Emb/IIterator.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace QorSoftware::libQh4 {
class RecreationParameters;
}

namespace QorSoftware::Qh4::RecreationParams {
class CEmbRibbonParam;
class CEmbYarnParam;
class CEmbPearlParam;
}

namespace QorSoftware {
// True for fewer than two elements or when every element exceeds the one before.
bool is_strictly_ascending(const std::vector<unsigned>& v);
}

namespace QorSoftware::Qh4 {

enum class EmbSubDesignType : uint8_t {
    Embroidery = 0,
    AlignmentFirst = 1,
    AlignmentLast = 2,
    Beads = 3,
    Ribbon = 4,
    Yarn = 5,
    Pearls = 6,
};

enum class EmbHoopSide : uint8_t { First = 0, Second = 1 };

enum class EmbTextType : uint16_t { Notes = 0, Settings = 1 };

enum class MutateDidChange { Unchanged = 0, Changed = 1 };

class IEmbSubDesign {
public:
    enum class VisitContinuation { Stop = 0, Continue = 1 };
    // (stitch, stitch index, colour index); the colour index is 0xFFFFFFFF before
    // the first colour change.
    using MutateFn = std::function<MutateDidChange(CEmbStitch&, unsigned, unsigned)>;
    using VisitFn = std::function<VisitContinuation(const CEmbStitch&, unsigned, unsigned)>;

    virtual ~IEmbSubDesign() = default;
    virtual EmbSubDesignType GetType() const = 0;
    virtual void SetType(EmbSubDesignType type) = 0;
    virtual EmbHoopSide GetHoopSide() const = 0;
    virtual void SetHoopSide(EmbHoopSide side) = 0;
    virtual std::string GetGroupId() const = 0;
    virtual void SetGroupId(std::string id) = 0;
    virtual void ClearOtherData() = 0;
    virtual void ClearStitchesAndColours() = 0;
    // Appends a colour-change stitch and a new colour block with `thread`.
    virtual void AddColourStitch(CEmbThread thread, const CommonTypes::PointI& pt, bool selected, bool visible);
    virtual void AddStitch(CEmbStitch stitch) = 0;
    virtual void InsertStitchesAt(const CEmbStitch* stitches, unsigned count, unsigned index) = 0;
    // Each stitch goes before the stitch that stood at its index before the call;
    // mismatched lengths or descending indices do nothing.
    virtual void InsertStitchesAt(const std::vector<CEmbStitch>& stitches, const std::vector<unsigned>& indices);
    virtual void RemoveStitchesAt(unsigned index, unsigned count) = 0;
    // Strictly ascending, in-range indices only; anything else does nothing.
    virtual void RemoveStitchesAt(const std::vector<unsigned>& indices);
    virtual CEmbStitch GetStitchAt(unsigned index) const = 0;
    virtual void SetStitchAt(const CEmbStitch& stitch, unsigned index) = 0;
    virtual void PopLastStitch() = 0;
    virtual size_t GetStitchCount() const = 0;
    virtual size_t GetColourCount() const = 0;
    virtual void SetColourCount(size_t count) = 0;
    virtual CEmbThread GetColour(size_t index) const = 0;
    // The text with its line breaks replaced by `newLine` (U+2028 when empty).
    virtual std::string GetDesignText(EmbTextType type, optional<std::wstring> newLine) const = 0;
    virtual std::set<EmbTextType> EnumerateTextTypes() const = 0;
    virtual bool HasTextType(EmbTextType type) const;
    // No value removes the text of that type.
    virtual void SetDesignText(EmbTextType type, const optional<std::string>& text) = 0;
    virtual void SetColour(size_t index, CEmbThread thread) = 0;
    virtual std::unique_ptr<IIterator<CEmbStitch>> GetStitchReader() = 0;
    virtual std::unique_ptr<IIterator<CEmbStitch>> GetStitchReader() const = 0;
    virtual void MutateStitches(const MutateFn& f) = 0;
    virtual void MutateStitchesR(const MutateFn& f) = 0;
    virtual void VisitStitches(const VisitFn& f) const = 0;
    virtual void VisitStitchesR(const VisitFn& f) const = 0;
    virtual std::unique_ptr<IEmbSubDesign> Clone() const = 0;
    virtual std::shared_ptr<const libQh4::RecreationParameters> GetRecreationParams() const = 0;
    // A null record resets a bead, ribbon, yarn or pearl type to embroidery.
    virtual void SetRecreationParams(std::shared_ptr<const libQh4::RecreationParameters> params) = 0;

    void AddColourStitch(CEmbThread thread, const CommonTypes::PointI& pt)
    {
        AddColourStitch(std::move(thread), pt, true, true);
    }
};

class CEmbSubDesign : public IEmbSubDesign {
public:
    template <bool Const, class Design>
    class Reader : public IIterator<CEmbStitch> {
    public:
        explicit Reader(Design& design) : m_design(design), m_count(uint32_t(design.GetStitchCount())) {}
        void First() override
        {
            m_pos = 0;
            m_count = uint32_t(m_design.GetStitchCount());
        }
        void Next() override
        {
            if (m_pos < m_count)
                ++m_pos;
        }
        void End() override { m_pos = m_count; }
        bool IsDone() const override { return m_pos >= m_count; }
        CEmbStitch GetCurrentItem() const override;
        void SetCurrentItem(const CEmbStitch& stitch) override;

    private:
        Design& m_design;
        uint32_t m_count = 0;
        uint32_t m_pos = 0;
    };

    CEmbSubDesign() = default;
    CEmbSubDesign(const CEmbSubDesign&) = default;
    CEmbSubDesign& operator=(const CEmbSubDesign&) = default;

    EmbSubDesignType GetType() const override;
    void SetType(EmbSubDesignType type) override { subDesignType = type; }
    EmbHoopSide GetHoopSide() const override { return hoopSide; }
    void SetHoopSide(EmbHoopSide side) override { hoopSide = side; }
    std::string GetGroupId() const override { return groupId; }
    void SetGroupId(std::string id) override { groupId = std::move(id); }
    void ClearOtherData() override { texts.clear(); }
    void ClearStitchesAndColours() override;
    void AddStitch(CEmbStitch stitch) override { stitches.push_back(std::move(stitch)); }
    void InsertStitchesAt(const CEmbStitch* newStitches, unsigned count, unsigned index) override;
    void InsertStitchesAt(const std::vector<CEmbStitch>& newStitches, const std::vector<unsigned>& indices) override;
    void RemoveStitchesAt(unsigned index, unsigned count) override;
    void RemoveStitchesAt(const std::vector<unsigned>& indices) override;
    CEmbStitch GetStitchAt(unsigned index) const override;
    void SetStitchAt(const CEmbStitch& stitch, unsigned index) override;
    void PopLastStitch() override;
    size_t GetStitchCount() const override { return stitches.size(); }
    size_t GetColourCount() const override { return threads.size(); }
    void SetColourCount(size_t count) override { threads.resize(count); }
    CEmbThread GetColour(size_t index) const override;
    std::string GetDesignText(EmbTextType type, optional<std::wstring> newLine) const override;
    std::set<EmbTextType> EnumerateTextTypes() const override;
    void SetDesignText(EmbTextType type, const optional<std::string>& text) override;
    void SetColour(size_t index, CEmbThread thread) override;
    std::unique_ptr<IIterator<CEmbStitch>> GetStitchReader() override;
    std::unique_ptr<IIterator<CEmbStitch>> GetStitchReader() const override;
    void MutateStitches(const MutateFn& f) override;
    void MutateStitchesR(const MutateFn& f) override;
    void VisitStitches(const VisitFn& f) const override;
    // VisitStitches for a known visitor, without a function object per stitch.
    template <class F>
    void VisitStitchesInPlace(F&& f) const
    {
        unsigned colour = 0xFFFFFFFFu; // no colour before the first change
        for (size_t i = 0; i < stitches.size(); ++i) {
            if (stitches[i].stitchType == EmbStitchType::ColourChange)
                ++colour;
            if (f(stitches[i], unsigned(i), colour) == VisitContinuation::Stop)
                return;
        }
    }
    void VisitStitchesR(const VisitFn& f) const override;
    std::unique_ptr<IEmbSubDesign> Clone() const override { return std::make_unique<CEmbSubDesign>(*this); }
    std::shared_ptr<const libQh4::RecreationParameters> GetRecreationParams() const override
    {
        return recreationParams;
    }
    void SetRecreationParams(std::shared_ptr<const libQh4::RecreationParameters> params) override;
    // The attached record's kind; the getters share the record, null for another kind.
    bool IsBeadParams() const;
    bool IsRibbonParams() const;
    bool IsYarnParams() const;
    bool IsPearlParams() const;
    std::shared_ptr<const RecreationParams::CEmbRibbonParam> GetRibbonParams() const;
    std::shared_ptr<const RecreationParams::CEmbYarnParam> GetYarnParams() const;
    std::shared_ptr<const RecreationParams::CEmbPearlParam> GetPearlParams() const;

    EmbSubDesignType subDesignType = EmbSubDesignType::Embroidery;
    EmbHoopSide hoopSide = EmbHoopSide::First;
    std::string groupId;
    std::vector<CEmbStitch> stitches;
    std::vector<CEmbThread> threads;
    std::map<EmbTextType, std::string> texts;
    std::shared_ptr<const libQh4::RecreationParameters> recreationParams;
};

// The sub-design type a decoration record stands for (beads, ribbon, yarn, pearls),
// or no value for every other record. Each decoration record adds its class here.
optional<EmbSubDesignType> DecorationTypeOfRecord(const libQh4::RecreationParameters& record);

} // namespace QorSoftware::Qh4
