/*
 * Puts a recorder between a test and the word sculpt engine: each override forwards to the
 * controller made by CreateWordSculptController, except that three queries can be answered by the
 * test. Most setters first append one line of text to the test's log, so a test can compare the
 * calls and their order; a few pass through without a line. Notifications travel the other way,
 * through a wrapper around the receiver that passes them on or, between Hold and LetGo, queues
 * them. One mutex guards the queue and its flag, since notifications may come from the engine's
 * worker thread.
 */
#pragma once
// The engine's real word sculpt controller with every call the assistant makes written
// down; a test may answer the size query and the border design itself, and may hold
// back the notifications of the engine's worker until it lets them go.
#include "Fundamentals/TextEncodings.h"
#include "WordSculpt/WordSculptController.h"

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace WordSculptTest {

using namespace QorSoftware::WordSculpt;
using SizeI = QorSoftware::CommonTypes::SizeI;

// The real controller, with every call the model makes written down; a test may
// answer the size query itself to get a shape of a chosen size.
class RecordingController : public IWordSculptController {
public:
    // The log is kept by reference, so the vector must outlive this object.
    explicit RecordingController(std::vector<std::string>& log) : m_real(CreateWordSculptController()), m_log(log) {}
    // When set, this is the answer for both values of rotated; width and height are not swapped.
    std::optional<SizeI> shapeSize;

    // Appends without a lock, so the calls that write a line belong on the test's own thread.
    void Note(const std::string& call) { m_log.push_back(call); }
    NotificationToken RegisterNotificationReceiver(Receiver r) override
    {
        // The wrapper captures this and a copy of the receiver, so the recorder has to stay alive
        // as long as the engine can notify.
        return m_real->RegisterNotificationReceiver([this, r](IWordSculptController* c, ENotification what, Flags flags) {
            {
                // The lock covers only the decision and the queue. It is released before the
                // receiver runs, so a receiver may call Hold, LetGo or the engine without locking
                // the same mutex twice.
                std::lock_guard guard(m_heldLock);
                if (m_holding && what != BorderDesignDirty && what != WordsDesignsDirty) {
                    m_held.push_back([r, c, what, flags] { r(c, what, flags); });
                    return;
                }
            }
            r(c, what, flags);
        });
    }
    // The worker's notifications (not the outdated ones, which come from the setters)
    // wait until LetGo delivers them on the calling thread.
    void Hold()
    {
        std::lock_guard guard(m_heldLock);
        m_holding = true;
    }
    void LetGo()
    {
        // The queue is swapped out under the lock and run without it, in order of arrival. A
        // notification that arrives during the delivery finds m_holding false and goes straight to
        // its receiver, so it may overtake the ones still waiting here.
        std::deque<std::function<void()>> held;
        {
            std::lock_guard guard(m_heldLock);
            m_holding = false;
            held.swap(m_held);
        }
        for (auto& call : held)
            call();
    }
    // Answered instead of the engine's border design when set.
    std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign> borderDesign;
    // Answered instead of the engine's merged preview when set (null: none is current).
    std::optional<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>> totalDesign;
    // The token is the engine's own. Notifications already queued are not removed by this, and
    // LetGo still delivers them.
    void UnregisterNotificationReceiver(NotificationToken t) override { m_real->UnregisterNotificationReceiver(t); }
    std::vector<Shape> GetShapes() override { return m_real->GetShapes(); }
    void SetShapeByIndex(uint32_t i) override { Note("SetShapeByIndex " + std::to_string(i)); m_real->SetShapeByIndex(i); }
    std::vector<uint8_t> GetEditableBwdFileBytes() override { return m_real->GetEditableBwdFileBytes(); }
    // Writes no line to the log, like SetAllStitchProperties and SetDirtyUpdateMuted, so a test
    // has to look at the result instead.
    QorSoftware::optional<EShapeFromBwdError> SetShapeFromBwdFileBytes(std::vector<uint8_t> b) override { return m_real->SetShapeFromBwdFileBytes(std::move(b)); }
    void SetColorThemeByIndex(uint32_t i) override { Note("SetColorThemeByIndex " + std::to_string(i)); m_real->SetColorThemeByIndex(i); }
    SizeI GetSizeOfCurrentShape(bool rotated) override
    {
        Note(std::string("GetSizeOfCurrentShape ") + (rotated ? "1" : "0"));
        return shapeSize ? *shapeSize : m_real->GetSizeOfCurrentShape(rotated);
    }
    void SetAngle(int32_t a) override { Note("SetAngle " + std::to_string(a)); m_real->SetAngle(a); }
    void SetStitchType(EStitchType t) override { Note("SetStitchType " + std::to_string(int(t))); m_real->SetStitchType(t); }
    EStitchType GetStitchType() override { return m_real->GetStitchType(); }
    // Only the stitch type is written down, not the values of the stitch object.
    void SetStitchProperties(EStitchType t, StitchObject o) override { Note("SetStitchProperties " + std::to_string(int(t))); m_real->SetStitchProperties(t, std::move(o)); }
    StitchObject GetStitchProperties(EStitchType t) override { return m_real->GetStitchProperties(t); }
    void SetAllStitchProperties(std::vector<std::pair<EStitchType, StitchObject>> a) override { m_real->SetAllStitchProperties(std::move(a)); }
    std::vector<std::pair<EStitchType, StitchObject>> GetAllStitchProperties() override { return m_real->GetAllStitchProperties(); }
    void SetWidth(int32_t w) override { Note("SetWidth " + std::to_string(w)); m_real->SetWidth(w); }
    void SetHeight(int32_t h) override { Note("SetHeight " + std::to_string(h)); m_real->SetHeight(h); }
    void SetHoopSize(int32_t w, int32_t h) override { Note("SetHoopSize " + std::to_string(w) + " " + std::to_string(h)); m_real->SetHoopSize(w, h); }
    int32_t GetWidth() override { return m_real->GetWidth(); }
    int32_t GetHeight() override { return m_real->GetHeight(); }
    // A null borderDesign means that the engine answers, so a missing border can't be faked here.
    // totalDesign is an optional for that reason: empty asks the engine, while a held null pointer
    // is itself the answer.
    std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign> GetDesignForBorder() override { return borderDesign ? borderDesign : m_real->GetDesignForBorder(); }
    // Still the engine's own state, even while borderDesign replaces the design.
    bool IsDesignForBorderIsUpToDate() override { return m_real->IsDesignForBorderIsUpToDate(); }
    void SetText(const std::wstring& t) override { Note("SetText " + QorSoftware::Utf16ToUtf8(t)); lastText = t; m_real->SetText(t); }
    std::vector<std::wstring> GetWordsList() override { return m_real->GetWordsList(); }
    void SetUpperCaseOnly(bool on) override { Note("SetUpperCaseOnly " + std::to_string(on)); m_real->SetUpperCaseOnly(on); }
    void SetUseWordsOnlyOnce(bool on) override { Note("SetUseWordsOnlyOnce " + std::to_string(on)); m_real->SetUseWordsOnlyOnce(on); }
    void SetFontSize(int32_t s) override { Note("SetFontSize " + std::to_string(s)); m_real->SetFontSize(s); }
    void SetFontUsage(EFontsUsage u) override { Note("SetFontUsage " + std::to_string(int(u))); m_real->SetFontUsage(u); }
    void SetMirror(bool on) override { Note("SetMirror " + std::to_string(on)); m_real->SetMirror(on); }
    void SetOneFontUUID(const std::string& u) override { Note("SetOneFontUUID " + u); m_real->SetOneFontUUID(u); }
    std::vector<std::pair<std::wstring, std::string>> GetFontUUIDsNames() override { return m_real->GetFontUUIDsNames(); }
    std::wstring GetRecommendedDefaultFontUUID() const override { return m_real->GetRecommendedDefaultFontUUID(); }
    void SetOrientation(QorSoftware::Lettering::WordSculptSettings::Orientation o) override { Note("SetOrientation " + std::to_string(int(o))); m_real->SetOrientation(o); }
    std::vector<ColorTheme> GetColorThemes() override { return m_real->GetColorThemes(); }
    Designs GetDesignsForWords() override { return m_real->GetDesignsForWords(); }
    std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign> GetTotalDesignForPreview() override { return totalDesign ? *totalDesign : m_real->GetTotalDesignForPreview(); }
    Designs GetTotalDesigns() override { return m_real->GetTotalDesigns(); }
    void SetMargin(int32_t m) override { Note("SetMargin " + std::to_string(m)); m_real->SetMargin(m); }
    bool IsDesignsForWordsIsUpToDate() override { return m_real->IsDesignsForWordsIsUpToDate(); }
    void ForceWordsDesignsUpdate() override { m_real->ForceWordsDesignsUpdate(); }
    void ForceBorderDesignUpdate() override { m_real->ForceBorderDesignUpdate(); }
    // Without a value but with takeNext the line reads "SetSeed none next"; with the value 7 alone
    // it reads "SetSeed 7".
    void SetSeed(Seed s) override { Note(std::string("SetSeed ") + (s.seedValue ? std::to_string(*s.seedValue) : "none") + (s.takeNext ? " next" : "")); m_real->SetSeed(s); }
    bool IsDirtyUpdateMuted() override { return m_real->IsDirtyUpdateMuted(); }
    void SetDirtyUpdateMuted(bool m) override { m_real->SetDirtyUpdateMuted(m); }

    std::wstring lastText;

private:
    // Guards m_holding and m_held.
    std::mutex m_heldLock;
    bool m_holding = false;
    std::deque<std::function<void()>> m_held;
    // Declared after the lock and the queue and so destroyed before them: a notification sent
    // while the engine shuts down still finds both.
    std::unique_ptr<IWordSculptController> m_real;
    std::vector<std::string>& m_log;
};

} // namespace WordSculptTest
