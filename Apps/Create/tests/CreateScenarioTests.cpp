// The digitizer driven as a user drives it: the sample opened from the command line and
// shown, saved elsewhere and read back through the engine, a corrupt file refused, a new
// design, autosave that leaves the user's file alone, revert, and quitting.
#include "Apps/Create/Drawing/StitchDisplayCache.h"
#include "Apps/Create/tests/CreateFixture.h"
#include "CanFileManager/ShapeListIO.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/DocumentController.h"
#include "Platform/AppKit/Window.h"
#include "SharedCode/tests/TestDesigns.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware;
using namespace QorSoftware::Create;

namespace {

namespace fs = std::filesystem;

struct VodContents {
    std::size_t objects = 0;
    ShapeListObjects::HoopInfo hoop;
    ShapeListObjects::TextFieldMap texts;
};

// The file read back through the engine's container reader.
std::optional<VodContents> ReadVod(const std::string& path)
{
    const auto bytes = Services::Testing::ReadBytes(path);
    ShapeListObjects::CShapeList list;
    VodContents out;
    Archivers::BufferStreamRO stream(bytes.data(), bytes.size());
    const uint32_t status = ShapeListObjects::Load(
        list, stream, {},
        [&](uint32_t key, const std::string& text) {
            out.texts[key] = text;
            return ShapeListObjects::CallbackReturnValue::Continue;
        },
        [&](const ShapeListObjects::HoopInfo& h) {
            out.hoop = h;
            return ShapeListObjects::CallbackReturnValue::Continue;
        },
        {}, {});
    if (status != ShapeListObjects::kVodLoaded)
        return std::nullopt;
    out.objects = list.entries().size();
    return out;
}

using CreateScenarioTest = Testing::CreateTest;

TEST_F(CreateScenarioTest, SampleOpensShowsSavesAsElsewhereAndReadsBack)
{
    const std::string flower = Temp("Flower.vod");
    fs::copy_file(QOR_SAMPLE_VOD, flower);
    const auto shipped = ReadVod(flower);
    ASSERT_TRUE(shipped);
    Launch({flower});

    ASSERT_EQ(Documents().size(), 1u);
    auto doc = Document();
    auto window = doc->WindowForSheet();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->Title(), "Flower.vod");
    EXPECT_EQ(doc->getVodList().items.size(), shipped->objects);
    ASSERT_TRUE(doc->hoopId());
    EXPECT_EQ(doc->hoopId()->hoopId(), shipped->hoop.hoopId);

    // The canvas draws the cached thread picture and the objects' outlines.
    const std::string drawn = harness.RecordingText(*window);
    EXPECT_NE(drawn.find("image "), std::string::npos);
    EXPECT_GT(std::count(drawn.begin(), drawn.end(), '\n'), 20);
    EXPECT_NE(drawn.find("stroke-path "), std::string::npos);
    EXPECT_TRUE(StitchDisplayCache::instance().HasEntry(doc->getVodList().id));

    std::vector<std::string> allowed;
    const std::string copy = Temp("Copy.vod");
    harness.AnswerModal([&](ModalRequest& r) {
        EXPECT_EQ(r.kind, ModalRequest::Kind::SavePanel);
        allowed = r.panel->AllowedFileTypes();
        r.panel->SetURLs({Foundation::Url::FileUrlWithPath(copy).AbsoluteString()});
        return kModalResponseOK;
    });
    ASSERT_TRUE(harness.ChooseMenuItem("File/Save As…"));
    harness.RunUntilIdle();
    EXPECT_EQ(allowed, std::vector<std::string>{"vod"});
    const auto saved = ReadVod(copy);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->objects, shipped->objects);
    EXPECT_EQ(saved->hoop, shipped->hoop);
    EXPECT_EQ(saved->texts, shipped->texts);
    EXPECT_EQ(window->Title(), "Copy.vod");
    EXPECT_EQ(Services::Testing::ReadBytes(flower), Services::Testing::ReadBytes(QOR_SAMPLE_VOD));
}

TEST_F(CreateScenarioTest, CorruptFileSaysWhyAndOpensNoWindow)
{
    Launch({});
    const size_t before = Documents().size();
    const std::string bad = Temp("Broken.vod");
    Services::Testing::WriteBytes(bad, {'%', 'C', 'A', 'N', 1, 0, 0});
    std::string said;
    harness.AnswerModal([&](ModalRequest& r) {
        r.panel->SetURLs({Foundation::Url::FileUrlWithPath(bad).AbsoluteString()});
        return kModalResponseOK;
    });
    harness.AnswerModal([&](ModalRequest& r) {
        if (r.alert)
            said = r.alert->MessageText() + " " + r.alert->InformativeText();
        return kAlertFirstButtonReturn;
    });
    ASSERT_TRUE(harness.ChooseMenuItem("File/Open…"));
    harness.RunUntilIdle();
    EXPECT_NE(said.find(kNotCorrectFormat), std::string::npos) << said;
    EXPECT_EQ(Documents().size(), before);
}

TEST_F(CreateScenarioTest, NewDesignAndQuittingThroughTheReview)
{
    Launch({});
    ASSERT_TRUE(harness.ChooseMenuItem("File/New"));
    harness.RunUntilIdle();
    auto doc = Documents().back();
    ASSERT_TRUE(doc && doc->WindowForSheet());
    EXPECT_FALSE(doc->HasFile());
    EXPECT_EQ(doc->getVodList().items.size(), 1u);
    doc->UpdateChangeCount(DocumentChange::Done);

    // The first save asks in ~/Skeinhub/My Designs/, the next one in the folder saved in.
    const std::string elsewhere = Temp("elsewhere");
    fs::create_directory(elsewhere);
    std::vector<std::string> folders;
    for (const std::string& name : {elsewhere + "/One.vod", elsewhere + "/Two.vod"}) {
        harness.AnswerModal([&, name](ModalRequest& r) {
            folders.push_back(r.panel->DirectoryURL());
            r.panel->SetURLs({Foundation::Url::FileUrlWithPath(name).AbsoluteString()});
            return kModalResponseOK;
        });
        ASSERT_TRUE(harness.ChooseMenuItem("File/Save As…"));
        harness.RunUntilIdle();
    }
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0], Home("/Skeinhub/My Designs/"));
    EXPECT_EQ(fs::path(folders[1]).lexically_normal(), fs::path(elsewhere + "/").lexically_normal());
    doc->UpdateChangeCount(DocumentChange::Done);

    std::string asked;
    harness.AnswerModal([&](ModalRequest& r) {
        if (r.alert)
            asked = r.alert->MessageText();
        return kCloseReviewDontSave;
    });
    Application::Shared()->Terminate();
    harness.RunUntilIdle();
    EXPECT_NE(asked.find(doc->DisplayName()), std::string::npos) << asked;
    EXPECT_TRUE(Application::Shared()->IsTerminated());
}

TEST_F(CreateScenarioTest, AutosaveLeavesTheFileAndRevertBringsBackTheSave)
{
    const std::string flower = Temp("Flower.vod");
    fs::copy_file(QOR_SAMPLE_VOD, flower);
    Launch({flower});
    auto doc = Document();
    ASSERT_TRUE(doc);
    const auto bytes = Services::Testing::ReadBytes(flower);
    const size_t objects = doc->getVodList().items.size();
    doc->getVodList().items.pop_back();
    doc->UpdateChangeCount(DocumentChange::Done);
    harness.Advance(kDefaultAutosaveInterval + 5);
    harness.RunUntilIdle();
    EXPECT_EQ(Services::Testing::ReadBytes(flower), bytes);
    EXPECT_FALSE(doc->AutosavedContentsUrl().path.empty());

    ASSERT_TRUE(harness.ChooseMenuItem("File/Revert to Saved"));
    harness.RunUntilIdle();
    EXPECT_EQ(doc->getVodList().items.size(), objects);
    EXPECT_FALSE(doc->IsDocumentEdited());
}

TEST_F(CreateScenarioTest, EditSessionStartQuitsWithItsLastWindow)
{
    AppDelegate::setStartInEditInDigMode(1);
    Launch({});
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_TRUE(delegate->applicationShouldTerminateAfterLastWindowClosed());
    AppDelegate::ResetStartStateForTesting();
    EXPECT_FALSE(delegate->applicationShouldTerminateAfterLastWindowClosed());
}

} // namespace
