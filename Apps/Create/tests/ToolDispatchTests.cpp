// The digitizer's tools: the dispatcher with test tools that log what they get, the tool
// properties, the named cursors, and the canvas's draw layers.
#include "Apps/Create/Signals.h"
#include "Apps/Create/ToolbarEx/ToolProperties.h"
#include "Apps/Create/Tools/AllTools.h"
#include "Apps/Create/Tools/DezudizovCursors.h"
#include "Apps/Create/Tools/DrawTools/DrawTools.h"
#include "Apps/Create/View/DezudizovView.h"
#include "Apps/Create/tests/CreateFixture.h"
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/LineObjects.h"
#include "Graphics/PlatformImageBridge.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Backend.h"
#include "Platform/AppKit/Cursor.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "VodApp/Drawing/GraphicsContext.h"
#include "VodApp/Tools/ToolEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware;
using namespace QorSoftware::Create;
namespace PG = QorPlatform::Graphics;

namespace {

// A tool that implements what its mask says and logs every call it gets.
class LogTool : public BaseToolWithCP {
    // Gives the class its StaticClass(), which a test below passes to drawToolOfClass to look the
    // tool up by type.
    QOR_OBJECT(LogTool, BaseToolWithCP)
public:
    // A default-made tool has a null log and an empty mask: it claims no calls, and Note drops
    // whatever still reaches it.
    LogTool() = default;
    LogTool(std::string name, std::vector<std::string>* log, uint32_t mask) : m_name(std::move(name)), m_log(log), m_mask(mask) {}
    // The mask is what the dispatcher goes by. A method overridden here is still not called
    // through it while its bit is missing, so one class can stand for tools of different
    // abilities.
    uint32_t implemented() const override { return m_mask; }
    std::string toolName() const override { return m_name; }
    void resignTool() override { Note("resign"); }
    void assignTool() override { Note("assign"); }
    void mouseDown(const ToolEvent& e) override { NoteAt("down", e); }
    void mouseDragged(const ToolEvent& e) override { NoteAt("drag", e); }
    void mouseUp(const ToolEvent& e) override { NoteAt("up", e); }
    // A mouse-moved must arrive with the matching type and no clicks. Anything else is logged as
    // "moved?", so a wrongly built event breaks the log comparison instead of passing as a normal
    // move.
    void mouseMoved(const ToolEvent& e) override { NoteAt(e.clickCount == 0 && e.type == EventType::MouseMoved ? "moved" : "moved?", e); }
    void flagsChanged(const ToolEvent& e) override
    {
        Note("flags");
        // The cursor follows the modifiers: the tool runs its own mouse-moved.
        auto cp = connectionPoint();
        // The made-up event goes straight to this object's own method, not through the dispatcher,
        // so "moved" follows "flags" in the log even when the mask has no mouse-moved bit.
        mouseMoved(makeFakeEventWithEvent(e, cp.get(), EventType::MouseMoved));
    }
    bool keyDown(const ToolEvent& e) override
    {
        // The code becomes part of the entry, so key 51 is logged as "key 51". The answer comes
        // from keyAnswer, which a test can turn to false to see that the dispatcher passes it on.
        Note("key " + std::to_string(e.keyCode));
        return keyAnswer;
    }
    bool magnifyWithEvent(const ToolEvent&) override
    {
        Note("magnify");
        return false;
    }
    void rightMouseDown(const ToolEvent&) override { Note("right"); }
    void setFrame(const ToolRect&) override { Note("frame"); }
    void drawRect(const ToolRect&, int layer) override
    {
        // The call is logged for whichever layer is asked for. Painting below needs the overlay
        // layer and a current context as well; without a context the log entry is the sole effect.
        Note("layer " + std::to_string(layer));
        if (layer == kLayerToolOverlay)
            if (auto context = PG::GraphicsContext::CurrentContext()) {
                // A box from -5 to 5 both ways, so it is centred on the origin of the context's
                // current coordinates.
                auto box = PG::BezierPath::WithRect(-5, -5, 10, 10);
                context->Fill(box, PG::Color{1, 0, 1, 1});
            }
    }

    bool keyAnswer = true;
    std::vector<Point> positions;

private:
    void Note(const std::string& what)
    {
        if (m_log)
            m_log->push_back(m_name + " " + what);
    }
    void NoteAt(const char* what, const ToolEvent& e)
    {
        // The entry is written before the connection point is asked for. A tool without one
        // therefore still logs the event but adds no position, and the two lists can differ in
        // length.
        Note(what);
        if (auto cp = connectionPoint())
            positions.push_back(cp->eventPointToCoordinate(e));
    }
    std::string m_name;
    // Not owned. The vector must outlive the tool, which writes through this pointer on each
    // logged call.
    std::vector<std::string>* m_log = nullptr;
    uint32_t m_mask = 0;
};

// The default mask for test tools. With it the log holds just the changes of tool, so whole logs
// can be compared without entries from events or drawing.
constexpr uint32_t kSwitching = kSelResignTool | kSelAssignTool;
// All 32 bits set: the tool claims every selector, so an event that gets through to it by mistake
// shows up in the log.
constexpr uint32_t kEverything = ~0u;

std::shared_ptr<LogTool> MakeLogTool(const char* name, std::vector<std::string>& log, uint32_t mask = kSwitching)
{
    // The tool gets the address of the caller's log, not a copy, so several tools write into one
    // list and their relative order can be checked.
    return Foundation::Make<LogTool>(name, &log, mask);
}

class ToolDispatchTest : public QorSoftware::Create::Testing::CreateTest {
protected:
    // Declared before the dispatcher and so destroyed after it. Registered tools hold this
    // vector's address, and the order of these two members must stay as it is.
    std::vector<std::string> log;
    std::shared_ptr<AllTools> tools = Foundation::Make<AllTools>();
    int alerts = 0;

    // Every critical alert answered and counted.
    void CountAlerts(int expected)
    {
        // One answer is set up per expected alert, so the caller must know the number before it
        // triggers them.
        for (int i = 0; i < expected; ++i)
            harness.AnswerModal([this](ModalRequest& r) {
                EXPECT_EQ(r.kind, ModalRequest::Kind::Alert);
                // A failed EXPECT does not leave the handler, so the pointer is tested on its own
                // before the text and style are read.
                if (r.alert) {
                    EXPECT_EQ(r.alert->MessageText(), "This tool is not implemented yet!");
                    EXPECT_EQ(r.alert->Style(), AlertStyle::Critical);
                }
                // Counted even if the checks above failed, so the final total tells how many
                // requests came, apart from whether they were right.
                ++alerts;
                return 1000L;
            });
    }
};

TEST_F(ToolDispatchTest, SelectingByTagResignsTheOldAssignsTheNewAndAnnouncesAfterwards)
{
    auto edit = MakeLogTool("edit", log), point = MakeLogTool("point", log), bezier = MakeLogTool("bezier", log);
    ASSERT_TRUE(tools->registerActionToolWithObj(point, ToolPointArea, PointMode));
    ASSERT_TRUE(tools->registerActionToolWithObj(bezier, ToolPointArea, BezierMode));
    ASSERT_TRUE(tools->registerActionToolWithObj(edit, ToolSelectionSinglePoint, AnyMode));
    std::vector<std::string> seenByObserver;
    // The observer keeps the last log entry it finds when it is called. That turns the order of
    // events into a value: "point assign" means the new tool had been assigned by then, "edit
    // resign" would mean the notice came between the two steps.
    auto token = Foundation::Observe(tools, "actionToolTag", 0, [&](const Foundation::ObservedChange&) {
        seenByObserver.push_back(log.empty() ? "" : log.back());
    });
    int colourDropperNotices = 0;
    // Watches a key that is derived from the tag. It is expected to give notice on a change of
    // tag, even if its own value stays false.
    auto dropper = Foundation::Observe(tools, "isToolColorDropper", 0, [&](const Foundation::ObservedChange&) { ++colourDropperNotices; });

    // 8070 is the tag of the tool registered as "edit". Nothing was current before, so this step
    // logs an assign without a resign.
    EXPECT_EQ(tools->setDefaultActionTool(), 8070);
    tools->setActionToolTag(ToolPointArea);
    EXPECT_EQ(log, (std::vector<std::string>{"edit assign", "edit resign", "point assign"}));
    // The observer hears of the change once the new tool was assigned.
    EXPECT_EQ(seenByObserver, (std::vector<std::string>{"edit assign", "point assign"}));
    // One notice for the default tool and one for the point tool, though neither of them is the
    // colour dropper.
    EXPECT_EQ(colourDropperNotices, 2);

    // The same tag again: nothing at all.
    log.clear();
    tools->setActionToolTag(ToolPointArea);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(colourDropperNotices, 2);

    // The Bezier mode moves the tag to the other tool; an any-mode tool stays undisturbed.
    tools->setIsBezierMode(true);
    // The tag has not changed, but each mode has its own tool registered for it. The switch
    // therefore runs the same resign and assign pair as a change of tag.
    EXPECT_EQ(log, (std::vector<std::string>{"point resign", "bezier assign"}));
    EXPECT_EQ(tools->currentActionTool(), bezier.get());
    tools->setIsBezierMode(false);
    tools->setActionToolTag(ToolSelectionSinglePoint);
    // Going back to the point mode and on to "edit" logged more switches. They are dropped so that
    // the check below sees nothing but the two mode changes.
    log.clear();
    // "edit" is registered for any mode, so the look-up finds the same tool before and after each
    // flip and there is nothing to resign or assign.
    tools->setIsBezierMode(true);
    tools->setIsBezierMode(false);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(tools->currentActionToolName(), "edit");

    // Colour dropper off while another tool is current changes nothing.
    tools->setIsToolColorDropper(Foundation::Value(false));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(tools->actionToolTag(), 8070);
}

TEST_F(ToolDispatchTest, UnservedTagsAlertOnceAndDropEventsAndDrawing)
{
    // With the full mask this tool would log whatever reached it, which gives the empty log at the
    // end of the test its meaning.
    auto point = MakeLogTool("point", log, kEverything);
    ASSERT_TRUE(tools->registerActionToolWithObj(point, ToolPointArea, PointMode));
    // Refused: a type past the Bezier mode and a null tool never reach the table.
    EXPECT_FALSE(tools->registerActionToolWithObj(point, ToolPickColor, EToolType(3)));
    EXPECT_FALSE(tools->registerActionToolWithObj(nullptr, ToolPickColor, AnyMode));
    // Just the first registration left a row. A refused one must not leave a half-filled entry
    // behind.
    EXPECT_EQ(tools->actionTools().entries().size(), 1u);

    tools->setIsBezierMode(true); // 8005 is served only in the point mode
    // None of these has a tool in the Bezier mode. The first four were never registered,
    // ToolPointArea has a tool for the point mode alone, and both attempts to register
    // ToolPickColor were refused.
    const int32_t tags[] = {-1, 0, 7999, 8106, ToolPointArea, ToolPickColor};
    CountAlerts(int(std::size(tags)));
    for (int32_t tag : tags) {
        SCOPED_TRACE(tag);
        tools->setActionToolTag(tag);
        // The tag is stored although no tool serves it. The current tool is then null and its name
        // empty, so callers must not take a set tag as proof of a tool.
        EXPECT_EQ(tools->actionToolTag(), tag);
        EXPECT_EQ(tools->currentActionTool(), nullptr);
        EXPECT_EQ(tools->currentActionToolName(), "");
        ToolEvent e;
        // Without a current tool the calls that give an answer return false, and the ones without
        // an answer, below, must simply return.
        EXPECT_FALSE(tools->keyDown(e));
        EXPECT_FALSE(tools->rightMouseDown(e));
        tools->mouseDown(e);
        tools->drawRect({}, kLayerToolOverlay);
    }
    // Lets queued work finish before the count is read, so alerts that are not raised directly
    // inside the setter are included too.
    harness.RunUntilIdle();
    EXPECT_EQ(alerts, int(std::size(tags)));
    EXPECT_TRUE(log.empty());
}

TEST_F(ToolDispatchTest, EventsReachOnlyToolsThatImplementThem)
{
    // The mask lacks the resign and assign bits, so switching to or from this tool leaves no trace
    // in the log.
    auto keys = MakeLogTool("keys", log, kSelKeyDown | kSelSetFrame);
    auto all = MakeLogTool("all", log, kEverything);
    auto painter = MakeLogTool("painter", log, kSelSetFrame | kSelDrawRectForLayer);
    ASSERT_TRUE(tools->registerActionToolWithObj(keys, ToolInsertPoints, AnyMode));
    ASSERT_TRUE(tools->registerActionToolWithObj(all, ToolSelectionSinglePoint, AnyMode));
    // Draw tools are added without a tag or mode. They get frames whichever action tool is
    // current, as the log below shows.
    tools->addDrawTool(painter);
    tools->setActionToolTag(ToolInsertPoints);
    keys->keyAnswer = false;
    ToolEvent e;
    e.keyCode = 51;
    EXPECT_FALSE(tools->keyDown(e)); // the tool's own answer
    EXPECT_FALSE(tools->keyUp(e));   // not implemented
    EXPECT_FALSE(tools->magnifyWithEvent(e));
    EXPECT_FALSE(tools->rightMouseDown(e));
    tools->mouseDown(e);
    tools->drawRect({}, kLayerToolOverlay);
    // The test looks at the current tool's mask without sending anything: "keys" has the key-down
    // bit but no mouse-down bit.
    EXPECT_TRUE(tools->forwardEventTestWithSelector(kSelKeyDown));
    EXPECT_FALSE(tools->forwardEventTestWithSelector(kSelMouseDown));
    tools->setActionToolTag(ToolSelectionSinglePoint);
    // Drops what was logged so far, such as "all assign" from the switch, so the comparison below
    // starts at the right click.
    log.clear();
    // A right click counts as taken whatever the tool does; a magnify is the tool's answer.
    EXPECT_TRUE(tools->rightMouseDown(e));
    EXPECT_FALSE(tools->magnifyWithEvent(e));
    // Frames go to every draw tool, then to every registered action tool (the table is
    // sorted by tag since the first look-up).
    tools->setFrame({});
    // "all" was registered after "keys" but comes first here, because its tag 8070 sorts below
    // that of ToolInsertPoints. "painter" leads as a draw tool.
    EXPECT_EQ(log, (std::vector<std::string>{"all right", "all magnify", "painter frame", "all frame", "keys frame"}));
    // All three tools are of this class. The answer is "painter" because the look-up goes through
    // the draw tools and not the table of action tools; a class with no draw tool gives null.
    EXPECT_EQ(tools->drawToolOfClass(LogTool::StaticClass()), painter);
    EXPECT_EQ(tools->drawToolOfClass(DrawHoopGrid::StaticClass()), nullptr);
}

TEST(ToolEventHelpers, KeysCornersAndHandles)
{
    using namespace QorSoftware::VodApp;
    // Two key codes count as Delete (51 and 117) and two as Enter (36 and 76). Codes 0 and 52 must
    // match neither.
    struct Case {
        uint32_t code;
        bool isDelete, isEnter;
    } cases[] = {{51, true, false}, {117, true, false}, {36, false, true}, {76, false, true}, {0, false, false}, {52, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(Key{c.code} == KeyConstants::Delete, c.isDelete) << c.code;
        EXPECT_EQ(Key{c.code} == KeyConstants::Enter, c.isEnter) << c.code;
        EXPECT_FALSE(Key{c.code} == KeyConstants::E(7)) << c.code;
    }
    VodApp::Event e;
    // A null event is allowed and counts as not being a corner event.
    EXPECT_FALSE(IsHandleCornerEvent(nullptr));
    EXPECT_FALSE(IsHandleCornerEvent(&e));
    e.controlKey = true;
    EXPECT_TRUE(IsHandleCornerEvent(&e));
    // The two questions have different conditions: control alone is enough for the handle corner
    // but not for creating a Bezier corner, which turns true once shift is added.
    EXPECT_FALSE(e.IsBezierCreateCornerMode());
    e.shiftKey = true;
    EXPECT_TRUE(e.IsBezierCreateCornerMode());
    // The conversion leaves values as they are, negative ones included.
    EXPECT_EQ(XtpDpiX(2.5f), 2.5f);
    EXPECT_EQ(XtpDpiY(-3.0f), -3.0f);
}

// ---- tool properties

class ToolPropertiesTest : public ToolDispatchTest {
protected:
    std::shared_ptr<DezudizovDocument> doc = MakeDezudizovDocument();
    // Read from doc, so it must stay declared after it: members are initialised in the order of
    // declaration.
    std::shared_ptr<ToolProperties> props = doc->toolProperties();
};

TEST_F(ToolPropertiesTest, ToolKeysSelectTheirTagWhateverIsWrittenAndRefreshOnceLater)
{
    ASSERT_TRUE(props && doc->allTools());
    EXPECT_EQ(props->allTools(), doc->allTools());
    // Each tag used in this test gets a tool, since selecting a tag without one would bring up the
    // critical alert.
    for (uint32_t tag : {ToolPickColor, ToolPointEmboss, ToolSelectionSinglePoint, ToolPointArea})
        doc->allTools()->registerActionToolWithObj(MakeLogTool("t", log), tag, AnyMode);
    int refreshes = 0;
    // Notices sent before a change are not counted, so one change adds one to the total.
    auto token = Foundation::Observe(props, "toolIsPickColor", 0, [&](const Foundation::ObservedChange& c) {
        refreshes += c.isPrior ? 0 : 1;
    });
    doc->setCurrentToolByTag(ToolPointArea);
    // Selecting the starting tag may already have reached the observer. Counting begins here.
    refreshes = 0;
    // false selects the tool as well.
    props->SetValueForKey(Foundation::Value(false), "toolIsPickColor");
    EXPECT_EQ(doc->currentToolTag(), 8060);
    EXPECT_TRUE(props->ValueForKey("toolIsPickColor").AsBool());
    EXPECT_EQ(refreshes, 1); // the dispatcher's change, at once
    // Many writes within the delay, of any value, give one refresh 0.1 s later.
    for (int i = 0; i < 1000; ++i)
        props->SetValueForKey(i % 3 == 0 ? Foundation::Value() : i % 3 == 1 ? Foundation::Value("text") : Foundation::Value(int64_t(i)),
                              "toolIsPickColor");
    // The tag was already 8060, so the dispatcher had no change to announce during the loop. The
    // 1000 writes, a mix of null, text and numbers, have added nothing yet.
    EXPECT_EQ(refreshes, 1);
    harness.Advance(0.05);
    EXPECT_EQ(refreshes, 1);
    // 0.05 and 0.06 make 0.11 seconds, just past the delay of 0.1. The total rises by one, and the
    // further second below adds nothing, so the writes shared a single pending refresh.
    harness.Advance(0.06);
    EXPECT_EQ(refreshes, 2);
    harness.Advance(1);
    EXPECT_EQ(refreshes, 2);

    for (const char* key : {"toolIsPointEmboss", "toolIsEmbossPrecise"}) {
        // Starting again from another tool makes the second key do the selecting itself. Otherwise
        // tag 8041 would still be set from the first round.
        doc->setCurrentToolByTag(ToolPointArea);
        props->SetValueForKey(Foundation::Value(true), key);
        EXPECT_EQ(doc->currentToolTag(), 8041) << key;
        // Both keys stand for the one tag 8041, so each reads true whichever of them was written.
        EXPECT_TRUE(props->ValueForKey("toolIsPointEmboss").AsBool()) << key;
        EXPECT_TRUE(props->ValueForKey("toolIsEmbossPrecise").AsBool()) << key;
        EXPECT_FALSE(props->ValueForKey("toolIsPickColor").AsBool()) << key;
    }
    // Unknown keys: the standard lookup's error.
    EXPECT_THROW(props->ValueForKey("toolIsNothing"), Foundation::ObjectError);
    EXPECT_THROW(props->SetValueForKey(Foundation::Value(true), "toolIsNothing"), Foundation::ObjectError);
    harness.RunUntilIdle();
}

TEST_F(ToolPropertiesTest, AtLeastOneOfFillOutlineAndAppliqueStaysOn)
{
    // The starting state the rest relies on: fill and outline on, appliqué off, with types 18 and
    // 16.
    EXPECT_EQ(props->areaFillType(), 18);
    EXPECT_EQ(props->areaLineType(), 16);
    EXPECT_EQ(props->areaFillIsOn(), 1);
    EXPECT_EQ(props->areaLineIsOn(), 1);
    EXPECT_EQ(props->areaAppliqueIsOn(), 0);
    // Each case gives the three switches to begin with, the key that is then set to 0, and the
    // fill and outline expected afterwards. Switching off a lone outline brings the fill back;
    // switching off a lone fill or appliqué brings the outline back.
    struct Case {
        int fill, line, applique;
        const char* switchOff;
        int fillAfter, lineAfter;
    } cases[] = {
        {1, 0, 0, "areaFillIsOn", 0, 1},
        {0, 1, 0, "areaLineIsOn", 1, 0},
        {0, 0, 1, "areaAppliqueIsOn", 0, 1},
        {1, 1, 0, "areaFillIsOn", 0, 1}, // the outline was on already
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.switchOff);
        // The appliqué goes on first so that the setters below never see all three off, which
        // would turn one on again and spoil the start. For the first case the steps are appliqué
        // 1, fill 1, outline 0, appliqué 0, leaving the fill alone; switching that off must then
        // give fill 0 and outline 1.
        props->setAreaAppliqueIsOn(1);
        props->setAreaFillIsOn(c.fill);
        props->setAreaLineIsOn(c.line);
        props->setAreaAppliqueIsOn(c.applique);
        props->SetValueForKey(Foundation::Value(int64_t(0)), c.switchOff);
        EXPECT_EQ(props->areaFillIsOn(), c.fillAfter);
        EXPECT_EQ(props->areaLineIsOn(), c.lineAfter);
    }
}

TEST_F(ToolPropertiesTest, NamesPicturesAndSelectModeKeys)
{
    const std::string fillName = props->nameForFillType();
    EXPECT_FALSE(fillName.empty());
    props->setAreaFillIsOn(0);
    EXPECT_EQ(props->nameForFillType(), "No Fill");
    // Switching the fill off changes the name shown but keeps type 18, which is why the old name
    // returns when it is switched on again.
    EXPECT_EQ(props->areaFillType(), 18);
    props->setAreaFillIsOn(1);
    EXPECT_EQ(props->nameForFillType(), fillName);
    props->setAreaLineIsOn(0);
    EXPECT_EQ(props->nameForLineType(), "No Line");
    props->setAreaLineIsOn(1);

    // Pictures by name through the installed source; a type without a row keeps the last.
    std::vector<std::string> asked;
    // Keeps a record of each name asked for. It refers to the local list, so the source has to be
    // removed again before the test ends.
    VodApp::Drawing::InstallNamedImageSource([&](std::string_view name) {
        asked.emplace_back(name);
        return std::make_shared<PG::Image>(PG::SizeF{8, 8});
    });
    props->setAreaFillType(19);
    ASSERT_TRUE(props->imageForFillType());
    const auto motif = props->imageForFillType();
    // None of these types has a row. The type is stored as given while the picture stays the very
    // same object, and the list of names below shows that no picture was asked for on their
    // account.
    for (int32_t type : {20, 0, -1, int32_t(0x80000000u)}) {
        props->setAreaFillType(type);
        EXPECT_EQ(props->imageForFillType(), motif) << type;
        EXPECT_EQ(props->areaFillType(), type);
    }
    props->setAreaLineType(39);
    VodApp::Drawing::InstallNamedImageSource(nullptr);
    // One request for fill type 19 and one for line type 39; the four types without a row are
    // absent.
    EXPECT_EQ(asked, (std::vector<std::string>{"ObjectFillMotif", "ObjectLineZigzag"}));

    // A shape past the gallery keeps the picture.
    props->setSelectedShape(1);
    const auto shape = props->imageForCurrentShape();
    // One index below the gallery and one far past its end. Neither may be used to read from it.
    for (int32_t index : {-1, 100000}) {
        props->setSelectedShape(index);
        EXPECT_EQ(props->imageForCurrentShape(), shape);
    }

    std::vector<std::string> notices;
    std::vector<Foundation::ObservationToken> tokens;
    // selectMode is observed last, yet its notice comes first below. The order follows from how
    // the change is announced, not from the order of registration.
    for (const char* key : {"selectModeIsAddTo", "selectModeIsRemoveFrom", "selectModeIsReplace", "selectMode"})
        tokens.push_back(Foundation::Observe(props, key, Foundation::kObservePrior, [&notices, key](const Foundation::ObservedChange& c) {
            notices.push_back(std::string(c.isPrior ? "will " : "did ") + key);
        }));
    props->SetValueForKey(Foundation::Value(int64_t(2)), "selectMode");
    // The notices are nested: the main key opens and closes the change, and the three keys derived
    // from it are told in between, before and after. An observer of a derived key therefore hears
    // of it inside the change of selectMode.
    EXPECT_EQ(notices, (std::vector<std::string>{"will selectMode", "will selectModeIsAddTo", "will selectModeIsRemoveFrom",
                                                  "will selectModeIsReplace", "did selectModeIsAddTo",
                                                  "did selectModeIsRemoveFrom", "did selectModeIsReplace", "did selectMode"}));
    EXPECT_TRUE(props->ValueForKey("selectModeIsRemoveFrom").AsBool());
    props->SetValueForKey(Foundation::Value(true), "selectModeIsReplace");
    // Writing true to this derived key raises no error but does not select its mode: the value is
    // still 2, the one that reads as remove-from.
    EXPECT_EQ(props->selectMode(), 2);
}

TEST_F(ToolPropertiesTest, BezierModeGoesThroughTheDocumentAndTheObservationEndsWithIt)
{
    auto lone = Foundation::Make<ToolProperties>();
    EXPECT_FALSE(lone->isBezierMode());
    // Properties without a document have no dispatcher to pass the mode to, so the write has no
    // effect and the answer stays false.
    lone->setIsBezierMode(true);
    EXPECT_FALSE(lone->isBezierMode());
    props->setIsBezierMode(true);
    EXPECT_TRUE(doc->allTools()->isBezierMode());
    EXPECT_TRUE(props->ValueForKey("isBezierMode").AsBool());

    // Weak pointers watch the three objects without keeping them alive. Once the fixture's own two
    // references are dropped all three must be gone, which fails if the document, its tools and
    // its properties hold each other in a cycle.
    std::weak_ptr<ToolProperties> weakProps = props;
    std::weak_ptr<AllTools> weakTools = doc->allTools();
    std::weak_ptr<DezudizovDocument> weakDoc = doc;
    props.reset();
    doc.reset();
    EXPECT_TRUE(weakDoc.expired());
    EXPECT_TRUE(weakProps.expired());
    EXPECT_TRUE(weakTools.expired());
}

// ---- cursors

TEST(DezudizovCursorsTest, CachedOnceNamedByRowAndArrowForMissingPictures)
{
    // Pictures of this test's own names, so the process-wide cache holds nothing of them.
    VodApp::Drawing::InstallNamedImageSource([](std::string_view name) -> std::shared_ptr<PG::Image> {
        // A picture that exists but has no area cannot hold a hot spot. It must end as the arrow,
        // just like a missing one.
        if (name == "TestCursor_Empty")
            return std::make_shared<PG::Image>(PG::SizeF{0, 0});
        // The prefix "TestCursor_" is 11 characters long. Other names get null, which is what the
        // check for a missing picture needs.
        if (name.substr(0, 11) == "TestCursor_")
            return std::make_shared<PG::Image>(PG::SizeF{20, 24});
        return nullptr;
    });
    auto a = DezudizovCursors::cachedCursorWithImageName("TestCursor_Eyedropper", 3, 18);
    EXPECT_EQ(DezudizovCursors::cachedCursorWithImageName("TestCursor_Eyedropper", 3, 18), a);
    EXPECT_NE(a, Cursor::Arrow());
    // The picture is 20 by 24, so this hot spot lies inside it and is kept unchanged.
    EXPECT_EQ(a->HotSpot(), (Point{3, 18}));
    // A hot spot outside the picture is clamped into it.
    EXPECT_EQ(DezudizovCursors::cachedCursorWithImageName("TestCursor_Far", 100, -4)->HotSpot(), (Point{19, 0}));
    EXPECT_EQ(DezudizovCursors::cachedCursorWithImageName("TestCursor_Empty", 1, 1), Cursor::Arrow());
    EXPECT_EQ(DezudizovCursors::cachedCursorWithImageName("NoSuchPicture", 1, 1), Cursor::Arrow());
    // Missing is remembered: a picture appearing later is not looked at.
    VodApp::Drawing::InstallNamedImageSource(
        [](std::string_view) { return std::make_shared<PG::Image>(PG::SizeF{20, 20}); });
    EXPECT_EQ(DezudizovCursors::cachedCursorWithImageName("NoSuchPicture", 1, 1), Cursor::Arrow());

    const auto& table = DezudizovCursors::table();
    ASSERT_EQ(table.size(), 31u);
    std::set<std::string> names;
    // Taken by reference on purpose: rowNamed is checked below to return the address of the row in
    // the table itself, which a copy would never match.
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(row.named(), row.name);
        EXPECT_EQ(row.cursor(), DezudizovCursors::cachedCursorWithImageName(row.image, row.hotspotX, row.hotspotY));
        EXPECT_EQ(DezudizovCursors::rowNamed(row.name), &row);
        names.insert(row.name);
    }
    // A repeated name would make the set smaller than the table, and rowNamed could then find just
    // one of the two rows.
    EXPECT_EQ(names.size(), table.size());
    EXPECT_STREQ(DezudizovCursors::named_eyedropper(), "eyedropper");
    EXPECT_EQ(DezudizovCursors::rowNamed("defaultCursor"), nullptr);
    // This one has no picture of its own and gives the system's crosshair.
    EXPECT_EQ(DezudizovCursors::rotateOrigin(), Cursor::Crosshair());

    // Many threads at once get one cursor per name.
    std::atomic<int> differing{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 10000; ++i) {
                // Five names shared by eight threads, each starting at its own offset. Threads 0
                // and 5 both begin with "TestCursor_Thread0", so first requests for one name can
                // meet.
                const std::string name = "TestCursor_Thread" + std::to_string((i + t) % 5);
                // The hot spots differ but the cursor must be the same: the cache goes by name
                // alone, and the first request for a name settles its hot spot.
                if (DezudizovCursors::cachedCursorWithImageName(name, 1, 1) !=
                    DezudizovCursors::cachedCursorWithImageName(name, 2, 2))
                    ++differing;
            }
        });
    // All threads must have ended before the total is read and before the picture source they use
    // is removed.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(differing.load(), 0);
    VodApp::Drawing::InstallNamedImageSource(nullptr);
}

TEST(DezudizovCursorsTest, ShippedPicturesHoldTheirHotSpots)
{
    const auto cursors = VodApp::Drawing::MakeFolderImageSource(std::string(QOR_CREATE_RESOURCES) + "/Cursors");
    for (const auto& row : DezudizovCursors::table()) {
        const auto picture = cursors(row.image);
        // Stops the test here, because the size is read through this pointer next.
        ASSERT_TRUE(picture) << row.image;
        // Strictly greater, since hot spots count from 0: in a picture 20 wide the last usable
        // column is 19. One further out would be clamped and the cursor would point beside its
        // mark.
        EXPECT_GT(picture->Size().width, row.hotspotX) << row.image;
        EXPECT_GT(picture->Size().height, row.hotspotY) << row.image;
    }
    const auto pictures = VodApp::Drawing::MakeFolderImageSource(std::string(QOR_CREATE_RESOURCES) + "/ToolPictures");
    for (const auto& row : ToolProperties::objectPictures())
        EXPECT_TRUE(pictures(row.image)) << row.image;
    for (const char* name : {"ButtonTrace", "ButtonEmbossLine", "ButtonVadadAderLine", "ButtonDeleteLine"})
        EXPECT_TRUE(pictures(name)) << name;
}

// ---- draw layers

// The document's canvas drawn into a recording context at the given layer.
class DrawLayersTest : public ToolDispatchTest {
protected:
    void SetUp() override
    {
        Launch({});
        doc = Document();
        ASSERT_TRUE(doc && doc->dezudizovView());
        // Starts from an empty list, so the positions the tests use, such as 0 for the first line
        // added, are those of their own objects.
        doc->getVodList().items.clear();
    }
    // The operations one draw tool paints at one layer, around the design origin.
    std::vector<PG::DrawOperation> Paint(BaseTool& tool, int layer, ToolRect dirty = {{-2000, -2000}, {4000, 4000}})
    {
        // The context draws into this buffer and does not get its own, so the buffer is declared
        // first and outlives it.
        std::vector<uint32_t> pixels(200 * 200);
        auto context = PG::GraphicsContext::WithPixels(pixels.data(), 200, 200, 1);
        // Operations are noted down instead of painted. The tests count and inspect them, and the
        // pixels are never read.
        context->SetRecordOnly(true);
        // The tool takes no context as an argument, so this one has to be made current before
        // drawRect is called. The scope ends with the function.
        const PG::CurrentContextScope current(context);
        tool.drawRect(dirty, layer);
        // Returned by value, because the context that holds the recording goes away with this
        // function.
        return context->Recording();
    }
    template <class T> std::shared_ptr<T> DrawTool()
    {
        // The unchecked cast rests on the look-up having been made by T's own class. If there is
        // no such tool the result is null, which is why callers assert it first.
        return std::static_pointer_cast<T>(doc->allTools()->drawToolOfClass(T::StaticClass()));
    }
    void AddLine(int x, const std::string& group = {}, uint32_t flags = 0)
    {
        const ShapeListObjects::PointI points[] = {{x, 0}, {x + 50, 30}};
        const ShapeListObjects::ECurvePointType types[] = {ShapeListObjects::ECurvePointType::CornerPoint,
                                                           ShapeListObjects::ECurvePointType::CornerPoint};
        doc->getVodList().push_back(new ShapeListObjects::SRunningStitch(points, types, 2));
        // Group and flags belong to the list's entry and not to the shape, so they can be set only
        // once the shape is in the list.
        doc->getVodList().items.back().groupName = group;
        doc->getVodList().items.back().flags = flags;
    }
    void AddColourChange()
    {
        // A colour stitch takes a position in the list like any other object and begins a new
        // colour block, which the hover test below depends on.
        doc->getVodList().push_back(new ShapeListObjects::SColourStitch(ShapeListObjects::PointI{0, 0}, Qh4::CEmbThread()));
    }
    std::shared_ptr<DezudizovDocument> doc;
};

TEST_F(DrawLayersTest, EachDrawToolPaintsOnlyItsOwnLayers)
{
    // A selected line and a hover on position 0 give both the outline layer and the hover layer
    // something to paint. Without them, empty results there would prove nothing.
    AddLine(0, {}, VodApp::SelectedBit);
    doc->setDrawMode(kDrawModeOutline);
    TheNtfHover().Notify(&doc->getVodList(), Hover{std::nullopt, 0, std::nullopt});
    const auto& drawTools = doc->allTools()->drawTools();
    ASSERT_EQ(drawTools.size(), 4u);
    // Matched by index with the tools and with the class names below, so a change in the order of
    // the document's draw tools must be made in all of these lists.
    const std::vector<std::vector<int>> own{{kLayerHoopGrid}, {kLayerStitches}, {kLayerOutlines, kLayerHover}, {kLayerBackground}};
    const char* classes[] = {"DrawHoopGrid", "DrawStitchesTool", "DrawCanOutlinesTool", "DrawBackgroundWithTextureTool"};
    for (size_t i = 0; i < drawTools.size(); ++i) {
        EXPECT_EQ(drawTools[i]->Class().Name(), classes[i]);
        for (int layer : wellknownLayers) {
            const bool mine = std::find(own[i].begin(), own[i].end(), layer) != own[i].end();
            // The outline view has no stitches: the stitch tool paints nothing there.
            const bool paints = mine && i != 1;
            EXPECT_EQ(!Paint(*drawTools[i], layer).empty(), paints) << classes[i] << " at " << layer;
        }
    }
}

TEST_F(DrawLayersTest, OutlinesFollowTheModeSelectionAndHiddenFlags)
{
    auto outlines = DrawTool<DrawCanOutlinesTool>();
    ASSERT_TRUE(outlines && outlines->token());
    // An empty list: no outline and no highlight.
    EXPECT_TRUE(Paint(*outlines, kLayerOutlines).empty());
    AddLine(0);
    AddLine(100, {}, VodApp::HiddenBit);
    doc->setDrawMode(kDrawMode3D);
    EXPECT_TRUE(Paint(*outlines, kLayerOutlines).empty()); // nothing selected over realistic stitches
    // A lambda called on the spot: it switches to the outline mode and keeps the number of
    // operations for the one visible line as the measure for the next check.
    const auto oneLine = [&] {
        doc->setDrawMode(kDrawModeOutline);
        return Paint(*outlines, kLayerOutlines).size();
    }();
    EXPECT_GT(oneLine, 0u);
    doc->getVodList().items[1].flags = 0; // the hidden one shows
    EXPECT_GT(Paint(*outlines, kLayerOutlines).size(), oneLine);
    doc->getVodList().items[1].flags = VodApp::HiddenBit;
    // A hidden object matching the hover is highlighted all the same.
    EXPECT_TRUE(Paint(*outlines, kLayerHover).empty());
    TheNtfHover().Notify(&doc->getVodList(), Hover{std::nullopt, 1, std::nullopt});
    EXPECT_EQ(outlines->hover().vodIndex, 1);
    EXPECT_FALSE(Paint(*outlines, kLayerHover).empty());
    // A zoom that cannot be divided by paints nothing.
    for (float zoom : {0.0f, -1.0f, std::nanf("")}) {
        doc->dezudizovView()->SetZoomForTesting(zoom);
        EXPECT_TRUE(Paint(*outlines, kLayerOutlines).empty()) << zoom;
        EXPECT_TRUE(Paint(*outlines, kLayerHover).empty()) << zoom;
    }
}

TEST_F(DrawLayersTest, HoverByColourBlockGroupAndPosition)
{
    auto outlines = DrawTool<DrawCanOutlinesTool>();
    // Positions: 0 line (block -1), 1 colour (0), 2 line g (0), 3 colour (1), 4 line g (1).
    AddLine(0);
    AddColourChange();
    AddLine(100, "g");
    AddColourChange();
    AddLine(200, "g");
    doc->setDrawMode(kDrawModeOutline);
    // Each object alone, to count what a highlight of it paints.
    std::vector<size_t> alone;
    // Highlights the five positions one at a time and keeps the number of operations of each, so
    // the cases below need no fixed numbers.
    for (int32_t i = 0; i < 5; ++i) {
        TheNtfHover().Notify(&doc->getVodList(), Hover{std::nullopt, i, std::nullopt});
        alone.push_back(Paint(*outlines, kLayerHover).size());
    }
    // A hover names a group, a position in the list and a colour block, in that order, and leaves
    // out what does not matter. Given parts must all match: "g" alone finds positions 2 and 4, "g"
    // with block 1 just 4. Block -1 is what comes before the first colour change.
    struct Case {
        Hover hover;
        std::vector<int> highlighted;
    } cases[] = {
        {{std::nullopt, std::nullopt, 0}, {1, 2}},
        {{std::nullopt, std::nullopt, 1}, {3, 4}},
        {{std::nullopt, std::nullopt, -1}, {0}},
        {{std::nullopt, std::nullopt, 10000}, {}},
        {{"g", std::nullopt, std::nullopt}, {2, 4}},
        {{"g", std::nullopt, 1}, {4}},
        {{std::nullopt, -1, std::nullopt}, {}},
        {{std::nullopt, int32_t(0x7fffffff), std::nullopt}, {}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        TheNtfHover().Notify(&doc->getVodList(), c.hover);
        // The expected number is the sum over the listed positions. For block 1 that is alone[3] +
        // alone[4]; for a hover that matches nothing it stays 0.
        size_t expected = 0;
        for (int i : c.highlighted)
            expected += alone[size_t(i)];
        EXPECT_EQ(Paint(*outlines, kLayerHover).size(), expected);
    }
}

TEST_F(DrawLayersTest, HoverForAnotherListIsIgnoredAndEqualRecordsDoNotRedraw)
{
    auto outlines = DrawTool<DrawCanOutlinesTool>();
    auto view = doc->dezudizovView();
    VodApp::CVodList other;
    TheNtfHover().Notify(&other, Hover{"x", std::nullopt, std::nullopt});
    // Notices go through one shared centre, so the tool compares the list a notice is about with
    // its own document's list and leaves others alone.
    EXPECT_FALSE(outlines->hover().isSet());
    const auto requests = view->DisplayRequests();
    TheNtfHover().Notify(&doc->getVodList(), Hover{"x", std::nullopt, std::nullopt});
    // The new record asks for one redraw. Sending an equal one adds none, and clearing it is again
    // a change, which makes two in all.
    EXPECT_EQ(view->DisplayRequests(), requests + 1);
    TheNtfHover().Notify(&doc->getVodList(), Hover{"x", std::nullopt, std::nullopt});
    EXPECT_EQ(view->DisplayRequests(), requests + 1);
    TheNtfHover().Notify(&doc->getVodList(), Hover{});
    EXPECT_EQ(view->DisplayRequests(), requests + 2);
    EXPECT_FALSE(outlines->hover().isSet());
    // A destroyed tool leaves the centre.
    const auto observers = TheNtfHover().ObserverCount();
    {
        auto lone = Foundation::Make<DrawCanOutlinesTool>();
        // Making the tool is enough to add an observer, even without a document. Leaving the block
        // destroys it, and the count has to fall back, or the centre would keep calling a dead
        // object.
        EXPECT_EQ(TheNtfHover().ObserverCount(), observers + 1);
    }
    EXPECT_EQ(TheNtfHover().ObserverCount(), observers);
}

TEST_F(DrawLayersTest, BackgroundHoopGridAndFlatStitches)
{
    auto grid = DrawTool<DrawHoopGrid>();
    auto background = DrawTool<DrawBackgroundWithTextureTool>();
    auto stitches = DrawTool<DrawStitchesTool>();
    ASSERT_TRUE(grid && background && stitches);
    doc->setGridOn(true);
    const auto withGrid = Paint(*grid, kLayerHoopGrid).size();
    doc->setGridOn(false);
    const auto without = Paint(*grid, kLayerHoopGrid).size();
    EXPECT_LT(without, withGrid);
    doc->setGridOn(true);
    // The background is the whole clip first, then the fabric round the hoop.
    const auto painted = Paint(*background, kLayerBackground);
    ASSERT_FALSE(painted.empty());
    EXPECT_EQ(painted.front().kind, PG::DrawOperation::Kind::FillRect);
    // As wide as the whole context of 200 pixels, which shows that the first fill covers the clip
    // and not just the hoop.
    EXPECT_EQ(painted.front().deviceBounds.width, 200);

    // A flat drawing with a negative dirty rectangle covers the normalised one.
    AddLine(0);
    doc->getVodList().push_back(new ShapeListObjects::SColourStitch(ShapeListObjects::PointI{0, 0}, Qh4::CEmbThread()));
    AddLine(-100);
    doc->setDrawMode(kDrawMode2D);
    auto view = doc->dezudizovView();
    // Makes the view hold on to the flat pictures it builds, so that the covered rectangle can be
    // read after the drawing is done.
    view->KeepFlatPictures(true);
    // A start of 100 and a width of -300 reach from -200 to 100. The checks below expect that span
    // to be covered, with one unit of tolerance at either end.
    Paint(*stitches, kLayerStitches, {{100, 100}, {-300, -300}});
    view->KeepFlatPictures(false);
    ASSERT_FALSE(view->FlatPictures().empty());
    const auto covered = view->FlatPictures().back().rect;
    EXPECT_LE(covered.left, -200 + 1);
    EXPECT_GE(covered.left + covered.width, 100 - 1);
    // Minimum gaps and zooms that cannot be used draw nothing unsafe.
    for (float zoom : {0.0f, -1.0f, std::nanf("")}) {
        view->SetZoomForTesting(zoom);
        // Each draw tool is run at each layer with a huge dirty rectangle. The result is not
        // compared; the point is that the calls come to an end at these zooms.
        for (int layer : wellknownLayers)
            for (const auto& tool : doc->allTools()->drawTools())
                Paint(*tool, layer, {{0, 0}, {1e9, 1e9}});
    }
}

TEST_F(DrawLayersTest, BackgroundPictureFitsTheHoopCentredOnItsCentre)
{
    auto background = DrawTool<DrawBackgroundWithTextureTool>();
    const std::vector<uint32_t> argb(20 * 10, 0xff336699);
    auto image = std::make_shared<PG::Image>();
    QorSoftware::Graphics::NSImageFromARGB(*image, 20, 10, argb.data(), false, QorSoftware::Graphics::eNSImageColorspace_sRGB,
                                           QorSoftware::Graphics::eNSImageNotFlipped);
    doc->setImage(image, nullptr, std::nullopt);
    doc->setImageTransformToFillHoop();
    const auto hoop = doc->hoopId()->hoopSize();
    // The smaller ratio keeps the whole picture inside the hoop. A hoop of 100 by 100 would give
    // min(100 / 20, 100 / 10) = 5 and so a picture of 100 by 50.
    const double scale = std::min(hoop.width / 20, hoop.height / 10);
    // The same factor for both axes, so the picture is not distorted, and no shift below, since
    // the design origin is the centre of the hoop.
    EXPECT_FLOAT_EQ(doc->imageTransform().m0, float(scale));
    EXPECT_FLOAT_EQ(doc->imageTransform().m3, float(scale));
    EXPECT_EQ(doc->imageTransform().m4, 0);
    EXPECT_EQ(doc->imageTransform().m5, 0);
    const auto painted = Paint(*background, kLayerBackground);
    const auto picture = std::find_if(painted.begin(), painted.end(),
                                      [](const PG::DrawOperation& op) { return op.kind == PG::DrawOperation::Kind::Image; });
    ASSERT_NE(picture, painted.end());
    // The design origin is the device's bottom-left corner of the 200-pixel context.
    const auto& b = picture->deviceBounds;
    // The centre is checked from the edges: 0 across and 200 down is the bottom-left corner, where
    // the design origin falls in this context. The width of 20 * scale below means one design unit
    // takes one pixel here.
    EXPECT_NEAR(b.x + b.width / 2, 0, 0.5);
    EXPECT_NEAR(b.y + b.height / 2, 200, 0.5);
    EXPECT_NEAR(b.width, 20 * scale, 0.5);
    EXPECT_NEAR(b.height, 10 * scale, 0.5);
}

TEST_F(DrawLayersTest, EmphasisedRectIsWhiteThenBlackThinner)
{
    std::vector<uint32_t> pixels(50 * 50);
    auto context = PG::GraphicsContext::WithPixels(pixels.data(), 50, 50, 1);
    context->SetRecordOnly(true);
    const PG::CurrentContextScope current(context);
    DrawEmphasisedRect({{5, 5}, {20, 10}}, 3);
    const auto& ops = context->Recording();
    ASSERT_EQ(ops.size(), 2u);
    // The three parts add up to 3 for white, where each is 1, and to 0 for black.
    EXPECT_EQ(ops[0].colour.red + ops[0].colour.green + ops[0].colour.blue, 3);
    EXPECT_DOUBLE_EQ(ops[0].lineWidth, 3);
    EXPECT_EQ(ops[1].colour.red + ops[1].colour.green + ops[1].colour.blue, 0);
    // 1.98 is 3 * 0.66. The black line drawn on top leaves about 0.51 of white showing on either
    // side, so the rectangle stands out on dark and light ground alike.
    EXPECT_NEAR(ops[1].lineWidth, 1.98, 1e-9);
}

} // namespace
