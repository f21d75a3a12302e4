#pragma once
// A sub-design that shows another one: every read passes through to the wrapped design,
// every write (and Clone) throws, so a view can change what it hands out without
// touching or copying the design. The wrapped design must outlive the view.
#include "Qh4/Emb/EmbSubDesign.h"

#include <stdexcept>

namespace QorSoftware::Qh4 {

class EmbSubDesignAdapterView : public IEmbSubDesign {
public:
    explicit EmbSubDesignAdapterView(const IEmbSubDesign& design) : m_design(design) {}

    // The error of every write: "Not implemented - " and the operation's name (the bare
    // prefix for none).
    class NotImplemented : public std::runtime_error {
    public:
        explicit NotImplemented(const char* operation);
    };
    [[noreturn]] static void NotImplementedFn(const char* operation);
    static NotImplemented NotImplementedFn2(const char* operation) { return NotImplemented(operation); }

    EmbSubDesignType GetType() const override { return m_design.GetType(); }
    EmbHoopSide GetHoopSide() const override { return m_design.GetHoopSide(); }
    std::string GetGroupId() const override { return m_design.GetGroupId(); }
    CEmbStitch GetStitchAt(unsigned index) const override { return m_design.GetStitchAt(index); }
    size_t GetStitchCount() const override { return m_design.GetStitchCount(); }
    size_t GetColourCount() const override { return m_design.GetColourCount(); }
    CEmbThread GetColour(size_t index) const override { return m_design.GetColour(index); }
    std::string GetDesignText(EmbTextType type, optional<std::wstring> newLine) const override
    {
        return m_design.GetDesignText(type, std::move(newLine));
    }
    std::set<EmbTextType> EnumerateTextTypes() const override { return m_design.EnumerateTextTypes(); }
    bool HasTextType(EmbTextType type) const override { return m_design.HasTextType(type); }
    // Both readers only read: the wrapped design is never written through a view. (The
    // changeable reader hands out the read-only one rather than throwing, because the
    // renderers reach designs through non-const pointers.)
    std::unique_ptr<IIterator<CEmbStitch>> GetStitchReader() override { return m_design.GetStitchReader(); }
    std::unique_ptr<IIterator<CEmbStitch>> GetStitchReader() const override { return m_design.GetStitchReader(); }
    void VisitStitches(const VisitFn& f) const override { m_design.VisitStitches(f); }
    void VisitStitchesR(const VisitFn& f) const override { m_design.VisitStitchesR(f); }
    std::shared_ptr<const libQh4::RecreationParameters> GetRecreationParams() const override
    {
        return m_design.GetRecreationParams();
    }

    void SetType(EmbSubDesignType) override { NotImplementedFn("SetType"); }
    void SetHoopSide(EmbHoopSide) override { NotImplementedFn("SetHoopSide"); }
    void SetGroupId(std::string) override { NotImplementedFn("SetGroupId"); }
    void ClearOtherData() override { NotImplementedFn("ClearOtherData"); }
    void ClearStitchesAndColours() override { NotImplementedFn("ClearStitchesAndColours"); }
    void AddColourStitch(CEmbThread, const CommonTypes::PointI&, bool, bool) override
    {
        NotImplementedFn("AddColourStitch");
    }
    void AddStitch(CEmbStitch) override { NotImplementedFn("AddStitch"); }
    void InsertStitchesAt(const CEmbStitch*, unsigned, unsigned) override { NotImplementedFn("InsertStitchesAt"); }
    void InsertStitchesAt(const std::vector<CEmbStitch>&, const std::vector<unsigned>&) override
    {
        NotImplementedFn("InsertStitchesAt");
    }
    void RemoveStitchesAt(unsigned, unsigned) override { NotImplementedFn("RemoveStitchesAt"); }
    void RemoveStitchesAt(const std::vector<unsigned>&) override { NotImplementedFn("RemoveStitchesAt"); }
    void SetStitchAt(const CEmbStitch&, unsigned) override { NotImplementedFn("SetStitchAt"); }
    void PopLastStitch() override { NotImplementedFn("PopLastStitch"); }
    void SetColourCount(size_t) override { NotImplementedFn("SetColourCount"); }
    void SetDesignText(EmbTextType, const optional<std::string>&) override { NotImplementedFn("SetDesignText"); }
    void SetColour(size_t, CEmbThread) override { NotImplementedFn("SetColour"); }
    void MutateStitches(const MutateFn&) override { NotImplementedFn("MutateStitches"); }
    void MutateStitchesR(const MutateFn&) override { NotImplementedFn("MutateStitchesR"); }
    std::unique_ptr<IEmbSubDesign> Clone() const override { throw NotImplementedFn2("Clone"); }
    void SetRecreationParams(std::shared_ptr<const libQh4::RecreationParameters>) override
    {
        NotImplementedFn("SetRecreationParams");
    }

protected:
    const IEmbSubDesign& Wrapped() const { return m_design; }

private:
    const IEmbSubDesign& m_design;
};

} // namespace QorSoftware::Qh4
