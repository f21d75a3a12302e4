/*
 * Each controller keeps the values of one kind of line as plain members and reports changes
 * through SetObserved under a property name, so that bound controls can follow. The free functions
 * at the end carry data between a line object and its controller: one set fills the controller
 * from a const object, the other writes the controller's values back. LineStitchViewLayouts
 * supplies the layouts the controllers are shown with. Outlets are weak pointers, which have to be
 * connected before AwakeFromLayout can bind them.
 */
#pragma once
// The views of the plain lines: running stitch (with the cutwork needle options, the
// distance between its securing points and the looping clip of the chosen needle
// method), double and triple stitch, and double stitch with zigzag return.
#include "Platform/Foundation/NotificationCenter.h"
#include "SkeinhubUI1/ObjectViews/Base/BaseCanVC.h"
#include "SkeinhubUI1/ObjectViews/Base/ObjectViewLayouts.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {
// Forward declarations are enough because this header holds these types only through shared_ptr
// and weak_ptr. A source file that calls into one of them needs its full header.
class MoviePlayer;
class MoviePlayerItem;
class MovieView;
class Popover;
class TabView;
} // namespace QorPlatform::AppKit

namespace ShapeListObjects {
class SDoubleStitch;
class SDoubleStitchZZR;
class SRunningStitch;
class STripleStitch;
} // namespace ShapeListObjects

// Two kinds of state live side by side here: the observed settings of the line, and the player,
// popover and clip name, which serve the view alone and have no place in the line object.
class RunningStitchVC : public BaseCanVC {
    QOR_OBJECT(RunningStitchVC, BaseCanVC)
public:
    static constexpr float kDefaultStitchLengthMm = 2.0f;
    static constexpr float kDefaultCutworkLengthMm = 0.3f;
    static constexpr float kDefaultDistanceBetweenMm = 10.0f;
    static constexpr float kStitchLengthLoMm = 0.3f, kStitchLengthHiMm = 12.0f;
    // Seconds between the end of the clip and its start again.
    static constexpr double kLoopPause = 0.5;

    static void Describe(QorPlatform::Foundation::ClassBuilder<RunningStitchVC>& c);
    RunningStitchVC();
    ~RunningStitchVC() override;

    float StitchLength() const { return m_stitchLength; }
    // The string is the key by which observers find the property, so it has to equal the name the
    // property is registered under. A misspelt key still compiles, but a control bound to the
    // property would not hear of the change.
    void SetStitchLength(float v) { QorPlatform::Foundation::SetObserved(*this, "stitchLength", m_stitchLength, v); }
    float StitchLengthForCutwork() const { return m_cutworkLength; }
    void SetStitchLengthForCutwork(float v)
    {
        QorPlatform::Foundation::SetObserved(*this, "stitchLengthForCutwork", m_cutworkLength, v);
    }
    float DistanceBetweenSecuringPoints() const { return m_distanceBetween; }
    void SetDistanceBetweenSecuringPoints(float v)
    {
        QorPlatform::Foundation::SetObserved(*this, "distanceBetweenSecuringPoints", m_distanceBetween, v);
    }
    int32_t CreateCutworkNeedleLine() const { return m_createCutwork; }
    // Also shows the tab of the kind of line.
    void SetCreateCutworkNeedleLine(int32_t v);
    int32_t CutworkNeedleMethod() const { return m_method; }
    void SetCutworkNeedleMethod(int32_t v) { QorPlatform::Foundation::SetObserved(*this, "cutworkNeedleMethod", m_method, v); }
    bool IncludeSecuringPoints() const { return m_includeSecuring; }
    void SetIncludeSecuringPoints(bool on)
    {
        QorPlatform::Foundation::SetObserved(*this, "includeSecuringPoints", m_includeSecuring, on);
    }
    int32_t TabIndex() const { return m_tabIndex; }
    void SetTabIndex(int32_t v);
    bool CutworkDisabled() const { return m_cutworkDisabled; }
    void SetCutworkDisabled(bool on);
    // Derived from the one stored flag, so the two can never disagree. A control bound to this
    // positive form has to be told when cutworkDisabled changes, because no setter reports it by
    // its own name.
    bool CutworkEnabled() const { return !m_cutworkDisabled; }

    void AwakeFromLayout() override;
    // Also stops the clip and closes its popover.
    void SetViewIsDoneWith() override;

    // The clip of the method: shows the popover beside the sender, which plays it.
    void CutworkNeedleShowVideo(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void ActivateMovie();
    void StopMovie();
    // Looks the clip up in the library's folder; nothing (no clip played) for an empty
    // name or extension or a clip that is not there or does not decode.
    void SelectMovieByName(const std::string& name, const std::string& extension);
    void RewindAndPlayCurrentItem();
    // Returns a reference to the member, which is null while there is no player. Copy the pointer
    // to keep the player beyond a change of the member.
    const std::shared_ptr<QorPlatform::AppKit::MoviePlayer>& Player() const { return m_player; }
    // The name of the clip being played; empty for none.
    const std::string& PlayingMovieName() const { return m_playingName; }

    // The controller does not keep its controls alive. Lock each outlet at the time of use and
    // expect null when the layout has not connected it or the control is gone.
    std::weak_ptr<QorPlatform::AppKit::TextField> runningStitchTF, distanceBetweenSecuringPointsTF,
        runningStitchCutworkTF;
    std::weak_ptr<QorPlatform::AppKit::Stepper> runningStitchST, distanceBetweenSecuringPointsST, runningStitchCutworkST;
    std::weak_ptr<QorPlatform::AppKit::Button> createCutworkCB, includeSecuringPointsCB, showVideoButton;
    std::weak_ptr<QorPlatform::AppKit::PopUpButton> cutworkMethodPU;
    std::weak_ptr<QorPlatform::AppKit::TabView> tabView;
    std::weak_ptr<QorPlatform::AppKit::MovieView> movieView;
    // Held strongly, unlike the outlets above, so the popover lives at least as long as the
    // controller refers to it.
    std::shared_ptr<QorPlatform::AppKit::Popover> videoPopover;

private:
    // Only declared here: a shared_ptr member may point to an incomplete type, so the definition
    // can stay out of the header. A unique_ptr would need the full type wherever it is destroyed.
    class PopoverWatcher;
    void SafeSetPlayerItem(const std::shared_ptr<QorPlatform::AppKit::MoviePlayerItem>& item, const std::string& name);
    float m_stitchLength = kDefaultStitchLengthMm;
    float m_cutworkLength = kDefaultCutworkLengthMm;
    float m_distanceBetween = kDefaultDistanceBetweenMm;
    int32_t m_createCutwork = 0, m_method = 0, m_tabIndex = 0;
    bool m_includeSecuring = false, m_cutworkDisabled = false;
    std::shared_ptr<QorPlatform::AppKit::MoviePlayer> m_player;
    std::shared_ptr<PopoverWatcher> m_popoverWatcher;
    std::shared_ptr<QorPlatform::AppKit::ViewController> m_videoContent;
    QorPlatform::Foundation::NotificationCenter::Token m_endOfPlay;
    std::string m_playingName;
};

// Serves as a view of its own and as the base of the triple stitch view. The layout name handed to
// the constructor is what tells the two apart; the property, the outlets and the limits are
// shared.
class DoubleStitchVC : public BaseCanVC {
    QOR_OBJECT(DoubleStitchVC, BaseCanVC)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<DoubleStitchVC>& c);
    DoubleStitchVC() : DoubleStitchVC("DoubleStitchView") {}
    explicit DoubleStitchVC(std::string layoutName);

    // The field's limits; a subclass may give its own.
    virtual float StitchLengthLo() const { return 1.0f; }
    // A virtual call made from this class's constructor would get 12 even for a subclass that
    // overrides it. Read the limits once the object is complete, as in AwakeFromLayout.
    virtual float StitchLengthHi() const { return 12.0f; }

    float StitchLength() const { return m_stitchLength; }
    void SetStitchLength(float v) { QorPlatform::Foundation::SetObserved(*this, "stitchLength", m_stitchLength, v); }
    void AwakeFromLayout() override;

    std::weak_ptr<QorPlatform::AppKit::TextField> stitchLengthTF;
    std::weak_ptr<QorPlatform::AppKit::Stepper> stitchLengthST;

private:
    // The starting value lies inside the default limits of 1 to 12. A subclass that raises the
    // lower limit above 2 would start out of range until a value is set.
    float m_stitchLength = 2.0f;
};

// Adds no members, but the separate type lets the overloads below pair it with STripleStitch and
// gives it its own registered class name.
class TripleStitchVC : public DoubleStitchVC {
    QOR_OBJECT(TripleStitchVC, DoubleStitchVC)
public:
    TripleStitchVC() : DoubleStitchVC("TripleStitchView") {}
};

// Derives straight from BaseCanVC, so its stitch length is a separate member from that of
// DoubleStitchVC, and its limits are constants that a subclass cannot override through a virtual
// call.
class DoubleStitchZZRVC : public BaseCanVC {
    QOR_OBJECT(DoubleStitchZZRVC, BaseCanVC)
public:
    static constexpr float kStitchLengthLoMm = 1.0f, kStitchLengthHiMm = 12.0f;
    static constexpr float kZigzagWidthLoMm = 0.2f, kZigzagWidthHiMm = 6.0f;

    static void Describe(QorPlatform::Foundation::ClassBuilder<DoubleStitchZZRVC>& c);
    DoubleStitchZZRVC() : BaseCanVC("DoubleStitchZZRView") {}

    float StitchLength() const { return m_stitchLength; }
    void SetStitchLength(float v) { QorPlatform::Foundation::SetObserved(*this, "stitchLength", m_stitchLength, v); }
    float ZigzagWidth() const { return m_zigzagWidth; }
    void SetZigzagWidth(float v) { QorPlatform::Foundation::SetObserved(*this, "zigzagWidth", m_zigzagWidth, v); }
    bool IncludeLinkingStitch() const { return m_linking; }
    void SetIncludeLinkingStitch(bool on)
    {
        QorPlatform::Foundation::SetObserved(*this, "includeLinkingStitch", m_linking, on);
    }
    void AwakeFromLayout() override;

    std::weak_ptr<QorPlatform::AppKit::TextField> stitchLengthTF, zigzagWidthTF;
    std::weak_ptr<QorPlatform::AppKit::Stepper> stitchLengthST, zigzagWidthST;
    std::weak_ptr<QorPlatform::AppKit::Button> includeLinkingStitchCB;

private:
    float m_stitchLength = 2.0f, m_zigzagWidth = 0.0f;
    bool m_linking = false;
};

namespace QorSoftware::CanObjViews {

void InitViewControllerFromCanObject(const ShapeListObjects::SRunningStitch* object, RunningStitchVC* view,
                                     const CanObjViewsFlags& flags);
// The source comes first and the destination second in both directions, so the argument order is
// the reverse of InitViewControllerFromCanObject.
void SetCanObjectFromVC(RunningStitchVC* view, ShapeListObjects::SRunningStitch* object);
void InitViewControllerFromCanObject(const ShapeListObjects::SDoubleStitch* object, DoubleStitchVC* view,
                                     const CanObjViewsFlags& flags);
void SetCanObjectFromVC(DoubleStitchVC* view, ShapeListObjects::SDoubleStitch* object);
void InitViewControllerFromCanObject(const ShapeListObjects::STripleStitch* object, TripleStitchVC* view,
                                     const CanObjViewsFlags& flags);
void SetCanObjectFromVC(TripleStitchVC* view, ShapeListObjects::STripleStitch* object);
void InitViewControllerFromCanObject(const ShapeListObjects::SDoubleStitchZZR* object, DoubleStitchZZRVC* view,
                                     const CanObjViewsFlags& flags);
void SetCanObjectFromVC(DoubleStitchZZRVC* view, ShapeListObjects::SDoubleStitchZZR* object);

std::vector<ObjectViewLayout> LineStitchViewLayouts();

} // namespace QorSoftware::CanObjViews
