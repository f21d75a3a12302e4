// The digitizer's document: creation, its window's set-up, closing, the change flags,
// the stitch picture cache, and VOD files read and written (fixtures written by the
// container writer here).
#include "Apps/Create/Doc/DocumentChangeFlags.h"
#include "Apps/Create/Doc/DocumentValidation.h"
#include "Apps/Create/Drawing/StitchDisplayCache.h"
#include "Apps/Create/Signals.h"
#include "Apps/Create/ThreadColours.h"
#include "Apps/Create/View/DezudizovView.h"
#include "Apps/Create/tests/CreateFixture.h"
#include "SharedCode/tests/TestDesigns.h"
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/LineObjects.h"
#include "Fundamentals/ArchiverStream.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/DocumentController.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Popover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware;
using namespace QorSoftware::Create;
using ShapeListObjects::HoopInfo;

namespace {

class DezudizovDocumentTest : public Testing::CreateTest {
protected:
    DezudizovDocumentTest() { Launch({}); }
    std::shared_ptr<DezudizovDocument> NewDocument() { return MakeDezudizovDocument(); }
    // Reads the bytes into the document, answering the warning alert when one is expected.
    bool Read(const std::shared_ptr<DezudizovDocument>& doc, const std::vector<uint8_t>& bytes, bool expectWarning = false)
    {
        warnings.clear();
        if (expectWarning)
            harness.AnswerModal([this](ModalRequest& r) {
                if (r.alert)
                    warnings.push_back(r.alert->MessageText() + "|" + r.alert->InformativeText());
                return kAlertFirstButtonReturn;
            });
        std::string error;
        return doc->ReadFromData(bytes, kVodDocumentType, error);
    }
    std::vector<std::string> warnings;
};

// A file of `count` lines with the parts given.
std::vector<uint8_t> LinesVod(int count, const ShapeListObjects::HoopInfo& hoop = {},
                              const ShapeListObjects::TextFieldMap& texts = {},
                              const ShapeListObjects::ImageSaveData* picture = nullptr, bool grouped = false)
{
    ShapeListObjects::CShapeList list;
    Testing::FillLines(list, count, grouped);
    return Testing::VodBytes(list, hoop, texts, picture);
}

bool SameThread(const Qh4::CEmbThread& a, const Qh4::CEmbThread& b)
{
    return a.manufacturerName == b.manufacturerName && a.serialNumber == b.serialNumber &&
           !a.colours.empty() && !b.colours.empty() && a.colours[0].rgb == b.colours[0].rgb;
}

TEST_F(DezudizovDocumentTest, NewDocumentHoldsOneColourChangeAtTheOrigin)
{
    auto doc = NewDocument();
    const auto& list = doc->getVodList();
    ASSERT_EQ(list.items.size(), 1u);
    const auto* colour = dynamic_cast<const ShapeListObjects::SColourStitch*>(list.items[0].object.get());
    ASSERT_TRUE(colour);
    const auto* at = colour->GetFirstPoint(nullptr);
    ASSERT_TRUE(at);
    EXPECT_EQ(at->x, 0);
    EXPECT_EQ(at->y, 0);
    Qh4::CEmbThread expected = ThreadColours::fallbackColour();
    ThreadColours::nearestColourWithRed(0, 0, 255, QORConfigureSettingsBase::ThreadManufacturerForNewColours(), expected);
    EXPECT_TRUE(SameThread(colour->GetEmbThread(), expected));
    EXPECT_EQ(doc->zoomPercentage(), 100.0f);
    EXPECT_EQ(doc->drawMode(), 1);
    EXPECT_TRUE(doc->gridOn());
    EXPECT_EQ(doc->txSettings(), kCreatorText);
    EXPECT_TRUE(doc->txNotes().empty());
    EXPECT_FALSE(doc->IsDocumentEdited());
}

TEST_F(DezudizovDocumentTest, PictureImporterIsMadeForTheDesignMenusImportSubmenu)
{
    EXPECT_FALSE(NewDocument()->importImage()); // no import submenu yet: no device scan
    auto bar = Application::Shared()->MainMenu();
    ASSERT_GT(bar->Items().size(), 3u);
    auto design = bar->Items()[3]->Submenu();
    ASSERT_EQ(bar->Items()[3]->Title(), "Design");
    auto import = Foundation::Make<Menu>("Import Picture");
    import->AddItem("No devices", Foundation::Selector{});
    auto holder = design->AddItem("Import Picture", Foundation::Selector{});
    holder->SetSubmenu(import);
    auto doc = NewDocument();
    EXPECT_TRUE(doc->importImage());
    design->RemoveItem(holder);
    harness.RunUntilIdle(); // the device scan's answer
}

TEST_F(DezudizovDocumentTest, WindowSetUpRunsOnceAndClosingAnnouncesDyingTwice)
{
    std::vector<void*> dying;
    const auto token = g_ntfDocIsDying.AddObserver([&](void* d) { dying.push_back(d); });
    void* address = nullptr;
    {
        auto doc = NewDocument();
        address = doc.get();
        DocumentController::Shared()->AddDocument(doc);
        doc->MakeWindowControllers();
        EXPECT_EQ(doc->awakeFromNibCount(), 1);
        doc->awakeFromNib();
        EXPECT_EQ(doc->awakeFromNibCount(), 1);
        ASSERT_TRUE(doc->dezudizovView());
        // One observer of the document's own: one bump redraws the canvas once.
        const auto before = doc->dezudizovView()->BumpRedraws();
        BumpForDocumentChange(DCF_Selection, doc, nullptr);
        EXPECT_EQ(doc->dezudizovView()->BumpRedraws(), before + 1);
        doc->Close();
        EXPECT_EQ(dying.size(), 1u);
    }
    harness.RunUntilIdle();
    EXPECT_EQ(dying, (std::vector<void*>{address, address}));
    g_ntfDocIsDying.RemoveObserver(token);
}

TEST_F(DezudizovDocumentTest, PopoverEndActionRunsOnceForTheActivePopoverOnly)
{
    auto doc = NewDocument();
    auto active = Foundation::Make<Popover>();
    auto other = Foundation::Make<Popover>();
    int ended = 0;
    doc->setActivePopover(active);
    doc->setPopoverEndAction([&] { ++ended; });
    doc->popoverDidClose(other);
    EXPECT_EQ(ended, 0);
    doc->popoverDidClose(active);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(doc->activePopover());
    doc->popoverDidClose(active);
    EXPECT_EQ(ended, 1);
}

TEST_F(DezudizovDocumentTest, MenuItemsAreAskedOfTheValidatorsInOrder)
{
    auto doc = NewDocument();
    std::vector<std::string> asked;
    auto validator = [&](const char* name, ODValidateState answer) {
        return [&asked, name, answer](DezudizovDocument&, const MenuItem&) {
            asked.push_back(name);
            return answer;
        };
    };
    registerValidateMenuItemSelector(validator("first", ODVSNotHandled));
    registerValidateMenuItemSelector(validator("second", ODVSNo));
    registerValidateMenuItemSelector(validator("third", ODVSYes));
    auto item = Foundation::Make<MenuItem>("Thing", Foundation::Sel("doThing:"));
    EXPECT_FALSE(doc->Perform(Foundation::Sel("validateMenuItem:"), Foundation::Value(item)).AsBool());
    EXPECT_EQ(asked, (std::vector<std::string>{"first", "second"}));
    RemoveAllValidatorsForTesting();
    registerValidateMenuItemSelector(validator("only", ODVSNotHandled));
    registerValidateUserInterfaceItemSelector([](DezudizovDocument&, const Foundation::Object&) { return ODVSNo; });
    EXPECT_FALSE(doc->validateMenuItem(Foundation::Value(item))); // on to the user-interface validators
    RemoveAllValidatorsForTesting();
    EXPECT_TRUE(doc->validateMenuItem(Foundation::Value(item))); // the model's rule
}

TEST(DocumentChangeFlags, ListFlagsTranslate)
{
    for (const auto& [list, document] : {std::pair{15u, 0x1Cu}, std::pair{31u, 0x1Du}, std::pair{0x400u, 0x20u},
                                         std::pair{0x1u, 0x4u}, std::pair{0x800u, 0u}})
        EXPECT_EQ(DocumentFlagsForListFlags(list), document) << list;
}

TEST(DocumentChangeFlags, FlagsAreReadOnlyFromTheUserInformation)
{
    Foundation::Notification bare{kDezudizovDocBumped, nullptr, {}};
    EXPECT_FALSE(BumpFlags(bare));
    Foundation::Notification noFlags{kDezudizovDocBumped, nullptr,
                                     Foundation::Value(Foundation::ValueDictionary{{kSenderKey, Foundation::Value(1)}})};
    EXPECT_FALSE(BumpFlags(noFlags));
    Foundation::Notification flagged{kDezudizovDocBumped, nullptr,
                                     Foundation::Value(Foundation::ValueDictionary{{kChangedFlagsKey, Foundation::Value(0x24)}})};
    EXPECT_EQ(BumpFlags(flagged), 0x24u);
}

TEST_F(DezudizovDocumentTest, CacheEntryGoesOnTheFlagsThatChangeThePicture)
{
    auto doc = NewDocument();
    ASSERT_TRUE(Read(doc, LinesVod(3, {}, {})));
    auto& cache = StitchDisplayCache::instance();
    const uint32_t id = doc->getVodList().id;
    struct Case {
        uint32_t flags;
        bool invalidates;
    };
    for (const Case& c : {Case{0x20, true}, Case{0x04, true}, Case{0x02, false}, Case{0x80, false}, Case{0x40, true}}) {
        cache.makeAndStoreCacheWithShapeList3d(doc->getVodList(), true, {});
        ASSERT_TRUE(cache.HasEntry(id));
        BumpForDocumentChange(c.flags, doc, nullptr);
        EXPECT_EQ(!cache.HasEntry(id), c.invalidates) << c.flags;
    }
    // Without flags nothing happens.
    cache.makeAndStoreCacheWithShapeList3d(doc->getVodList(), true, {});
    Foundation::NotificationCenter::Default().Post(kDezudizovDocBumped, doc, {});
    EXPECT_TRUE(cache.HasEntry(id));
    cache.invalidate(id);
}

TEST_F(DezudizovDocumentTest, ClosedDocumentsLeaveNoCachedPicture)
{
    auto& cache = StitchDisplayCache::instance();
    std::vector<uint32_t> ids;
    for (int i = 0; i < 3; ++i) {
        auto doc = NewDocument();
        ASSERT_TRUE(Read(doc, LinesVod(2 + i, {}, {})));
        DocumentController::Shared()->AddDocument(doc);
        cache.makeAndStoreCacheWithShapeList3d(doc->getVodList(), true, {});
        ids.push_back(doc->getVodList().id);
        doc->Close();
    }
    for (uint32_t id : ids)
        EXPECT_FALSE(cache.HasEntry(id));
}

TEST(StitchPictureSize, TwoPassesWithinTheByteBudget)
{
    const auto large = StitchPictureSizeFor(1000, 500);
    EXPECT_EQ(large.width, 1001);
    EXPECT_EQ(large.height, 501);
    EXPECT_DOUBLE_EQ(large.scale, 1.0);
    const auto small = StitchPictureSizeFor(300, 200);
    EXPECT_NEAR(small.scale, std::sqrt(1048576.0 / (4.0 * 301 * 201)), 1e-9);
    EXPECT_NEAR(small.scale, 2.08, 0.01);
    EXPECT_EQ(std::min<double>(kStitchPictureMaxZoom, small.scale), 2.0);
    const auto huge = StitchPictureSizeFor(10000, 10000);
    EXPECT_LE(4.0 * double(huge.width) * double(huge.height), kStitchPictureMaxBytes * 1.001);
    EXPECT_FALSE(StitchPictureSizeFor(-1.7, 5).empty); // turned contexts count by size
    EXPECT_TRUE(StitchPictureSizeFor(-0.5, 5).empty);
}

TEST(StitchPicture, HiddenEntriesBecomeColourChangesThatKeepTheThreadSequence)
{
    VodApp::CVodList list;
    list.items.clear();
    const auto red = Qh4::MakeEmbThread(200, 0, 0, 40, Qh4::MaterialType::Rayon, "", "1", "Red");
    const auto blue = Qh4::MakeEmbThread(0, 0, 200, 40, Qh4::MaterialType::Rayon, "", "2", "Blue");
    auto line = [](int x) {
        const ShapeListObjects::PointI points[] = {{x, 7}, {x + 100, 50}};
        const ShapeListObjects::ECurvePointType types[] = {ShapeListObjects::ECurvePointType::CornerPoint,
                                                           ShapeListObjects::ECurvePointType::CornerPoint};
        return std::make_shared<ShapeListObjects::SRunningStitch>(points, types, 2);
    };
    auto add = [&](std::shared_ptr<ShapeListObjects::MyObject> object, uint32_t flags) {
        VodApp::VodListObj entry;
        entry.object = std::move(object);
        entry.flags = flags;
        list.items.push_back(entry);
    };
    add(std::make_shared<ShapeListObjects::SColourStitch>(ShapeListObjects::PointI{0, 0}, red), 0);
    add(line(10), VodApp::HiddenBit);
    add(std::make_shared<ShapeListObjects::SColourStitch>(ShapeListObjects::PointI{0, 0}, blue), VodApp::HiddenBit);
    add(line(20), VodApp::EditingBit);
    add(line(30), VodApp::HiddenBit);
    add(line(40), 0);
    const auto shown = ListForStitchPicture(list);
    ASSERT_EQ(shown.items.size(), 6u);
    auto colourAt = [&](size_t i) {
        return dynamic_cast<const ShapeListObjects::SColourStitch*>(shown.items[i].object.get());
    };
    // red, placeholder red, blue (hidden colour changes stay), placeholder blue at (0, 0),
    // placeholder blue moved to the next visible object's first point, the visible line.
    ASSERT_TRUE(colourAt(1) && colourAt(2) && colourAt(3) && colourAt(4));
    EXPECT_TRUE(SameThread(colourAt(1)->GetEmbThread(), red));
    EXPECT_TRUE(SameThread(colourAt(3)->GetEmbThread(), blue));
    EXPECT_EQ(colourAt(3)->GetFirstPoint(nullptr)->x, 0);
    EXPECT_EQ(colourAt(4)->GetFirstPoint(nullptr)->x, 40);
    EXPECT_EQ(colourAt(4)->GetFirstPoint(nullptr)->y, 7);
    EXPECT_EQ(shown.items[5].object, list.items[5].object);
}

// ---- VOD files

HoopInfo Hoop(const char* id, uint8_t natural, uint32_t width, uint32_t height)
{
    return HoopInfo{id, natural, width, height, ""};
}

TEST_F(DezudizovDocumentTest, RoundTripKeepsObjectsGroupsHoopAndTexts)
{
    auto doc = NewDocument();
    ASSERT_TRUE(Read(doc, LinesVod(4, Hoop(ShapeListObjects::kEnterSizeHoop, 1, 1200, 800),
                              {{0, "my notes"}, {1, "my settings"}, {7, "kept aside"}}, nullptr, true)));
    ASSERT_EQ(doc->getVodList().items.size(), 4u);
    EXPECT_EQ(doc->getVodList().items[2].groupName, "group 2");
    EXPECT_EQ(doc->getVodList().items[2].flags, 0u);
    EXPECT_TRUE(doc->getVodList().items[2].object->IsDirty());
    ASSERT_TRUE(doc->hoopId());
    EXPECT_EQ(doc->hoopId()->hoopId(), ShapeListObjects::kEnterSizeHoop);
    EXPECT_EQ(doc->txNotes(), "my notes");
    EXPECT_EQ(doc->txSettings(), "my settings");

    std::string error;
    const auto bytes = doc->DataOfType(kVodDocumentType, error);
    ASSERT_TRUE(bytes) << error;
    ShapeListObjects::CShapeList back;
    ShapeListObjects::TextFieldMap texts;
    std::optional<HoopInfo> hoop;
    bool picture = false;
    Archivers::BufferStreamRO stream(bytes->data(), bytes->size());
    const uint32_t status = ShapeListObjects::Load(
        back, stream,
        [&](IArchiverStream&, const Maths::AffineTransform&, uint16_t, uint32_t, float, float) {
            picture = true;
            return ShapeListObjects::CallbackReturnValue::Continue;
        },
        [&](uint32_t key, const std::string& text) {
            texts[key] = text;
            return ShapeListObjects::CallbackReturnValue::Continue;
        },
        [&](const HoopInfo& h) {
            hoop = h;
            return ShapeListObjects::CallbackReturnValue::Continue;
        },
        {}, {});
    EXPECT_EQ(status, ShapeListObjects::kVodLoaded);
    EXPECT_EQ(back.entries().size(), 4u);
    EXPECT_EQ((*std::next(back.entries().begin(), 3))->group, "group 3");
    ASSERT_TRUE(hoop);
    EXPECT_EQ(*hoop, Hoop(ShapeListObjects::kEnterSizeHoop, 1, 1200, 800));
    EXPECT_EQ(texts, (ShapeListObjects::TextFieldMap{{0, "my notes"}, {1, "my settings"}}));
    EXPECT_FALSE(picture);
}

TEST_F(DezudizovDocumentTest, EmptiedSettingsTextIsNotWrittenAndReopensAsTheCreatorText)
{
    auto doc = NewDocument();
    doc->setTxSettings("");
    std::string error;
    const auto bytes = doc->DataOfType(kVodDocumentType, error);
    ASSERT_TRUE(bytes);
    auto fresh = NewDocument();
    ASSERT_TRUE(Read(fresh, *bytes));
    EXPECT_EQ(fresh->txSettings(), kCreatorText);
}

TEST_F(DezudizovDocumentTest, HoopRecordsThatAreNoHoopKeepTheDefaultAndWarn)
{
    const auto standard = NewDocument()->hoopId();
    ASSERT_TRUE(standard);
    struct Case {
        HoopInfo hoop;
        bool accepted;
    };
    const Case cases[] = {
        {Hoop("UserHoop", 0, 0, 0), false},
        {Hoop("UserHoop", 0, 2147483648u, 100), false},
        {Hoop("UserHoop", 0, 100001, 100001), false},
        {Hoop(ShapeListObjects::kEnterSizeHoop, 1, 100000, 100000), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hoop.width);
        auto doc = NewDocument();
        ASSERT_TRUE(Read(doc, LinesVod(1, c.hoop, {}), !c.accepted));
        ASSERT_TRUE(doc->hoopId());
        if (c.accepted) {
            EXPECT_EQ(doc->hoopId()->hoopId(), c.hoop.hoopId);
        } else {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_EQ(warnings[0], std::string(kLoadWarningsMessage) + "|• " + kIncompatibleDataLost);
            EXPECT_TRUE(doc->hoopId()->isEqualToHoop(*standard));
        }
    }
}

TEST_F(DezudizovDocumentTest, UnreadableBytesFailWithTheirReasonAndChangeNothing)
{
    auto doc = NewDocument();
    ASSERT_TRUE(Read(doc, LinesVod(2, {}, {{0, "kept"}})));
    const auto good = LinesVod(5, {}, {});
    struct Case {
        std::vector<uint8_t> bytes;
        std::optional<std::string> suggestion;
    };
    const Case cases[] = {
        {{}, kNotCorrectFormat},
        {{'%'}, kNotCorrectFormat},
        {{'%', 'C', 'A', 'N'}, kNotCorrectFormat},
        {std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2), kNotCorrectFormat},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        std::string error;
        EXPECT_FALSE(doc->ReadFromData(c.bytes, kVodDocumentType, error));
        ASSERT_TRUE(doc->LastError());
        EXPECT_EQ(doc->LastError()->recoverySuggestion, c.suggestion);
        EXPECT_EQ(doc->LastError()->code, -4);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(doc->getVodList().items.size(), 2u);
        EXPECT_EQ(doc->txNotes(), "kept");
    }
    // Every truncation of a good file is a status, never a crash.
    for (size_t n = 0; n < good.size(); n += 7) {
        std::string error;
        auto scratch = NewDocument();
        scratch->ReadFromData(std::vector<uint8_t>(good.begin(), good.begin() + n), kVodDocumentType, error);
    }
}

// The offsets where the container's top-level chunks start and where the last ends.
std::vector<size_t> ChunkBoundaries(const std::vector<uint8_t>& bytes)
{
    auto u16 = [&](size_t at) { return size_t(bytes[at]) | size_t(bytes[at + 1]) << 8; };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    std::vector<size_t> out;
    size_t at = 10; // magic, version, chunk count
    for (size_t i = 0, n = u32(6); i < n && at + 8 <= bytes.size(); ++i) {
        out.push_back(at);
        at += 8 + u32(at + 4);
    }
    out.push_back(at);
    return out;
}

TEST_F(DezudizovDocumentTest, VersionsUnknownChunksAndCutsAtEveryChunkBoundary)
{
    auto doc = NewDocument();
    ASSERT_TRUE(Read(doc, LinesVod(2, {}, {{0, "kept"}})));
    ShapeListObjects::ImageSaveData picture;
    picture.png = {1, 2, 3, 4};
    const auto good = LinesVod(3, Hoop(ShapeListObjects::kEnterSizeHoop, 1, 1000, 900), {{0, "notes"}}, &picture);

    // Version 2: the version's own reason.
    auto version2 = good;
    version2[4] = 2;
    std::string error;
    EXPECT_FALSE(doc->ReadFromData(version2, kVodDocumentType, error));
    ASSERT_TRUE(doc->LastError());
    EXPECT_EQ(doc->LastError()->recoverySuggestion, kIncompatibleVersion);

    // 0 and 1 bytes, each chunk boundary and a byte either side: refused, nothing changed.
    const auto boundaries = ChunkBoundaries(good);
    ASSERT_GE(boundaries.size(), 4u);
    ASSERT_EQ(boundaries.back(), good.size());
    std::vector<size_t> cuts{0, 1};
    for (size_t b : boundaries)
        for (size_t at : {b - 1, b, b + 1})
            if (at < good.size())
                cuts.push_back(at);
    for (size_t n : cuts) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(doc->ReadFromData(std::vector<uint8_t>(good.begin(), good.begin() + n), kVodDocumentType, error));
        EXPECT_EQ(doc->getVodList().items.size(), 2u);
        EXPECT_EQ(doc->txNotes(), "kept");
    }

    // An unknown chunk after the known ones: the rest loads, with the warning.
    auto unknown = good;
    unknown[6] = uint8_t(unknown[6] + 1);
    for (uint8_t b : {0x77, 0x00, 0x01, 0x00, 0x03, 0x00, 0x00, 0x00, 0xAA, 0xBB, 0xCC})
        unknown.push_back(b);
    ASSERT_TRUE(Read(doc, unknown, true));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], std::string(kLoadWarningsMessage) + "|• " + kIncompatibleDataLost);
    EXPECT_EQ(doc->getVodList().items.size(), 3u);
    EXPECT_EQ(doc->txNotes(), "notes");
}

TEST_F(DezudizovDocumentTest, ADrawingTheManagerRefusesGivesNoPicture)
{
    ShapeListObjects::CShapeList list;
    Testing::FillLines(list, 1, false);
    auto doc = NewDocument();
    ASSERT_TRUE(Read(doc, Testing::VodBytes(list, {}, {}, nullptr, {0x00, 0x01, 0x02, 0xFF, 0xFE})));
    EXPECT_FALSE(doc->image());
    EXPECT_FALSE(doc->getBwdManager());
    EXPECT_EQ(doc->getVodList().items.size(), 1u);
}

// A file with a picture chunk whose type and byte count are patched after writing.
std::vector<uint8_t> PictureVod(uint16_t format, uint32_t count)
{
    ShapeListObjects::ImageSaveData picture;
    picture.png = {0xDE, 0xAD, 0xBE, 0xEF, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56};
    auto bytes = LinesVod(1, {}, {}, &picture);
    const auto at = std::search(bytes.begin(), bytes.end(), picture.png.begin(), picture.png.end());
    EXPECT_NE(at, bytes.end());
    // Little-endian: the format (2 bytes) and the count (4 bytes) just before the bytes.
    auto field = at - 6;
    *field++ = uint8_t(format);
    *field++ = uint8_t(format >> 8);
    for (int shift = 0; shift < 32; shift += 8)
        *field++ = uint8_t(count >> shift);
    return bytes;
}

TEST_F(DezudizovDocumentTest, PictureChunksOfAnotherTypeNoBytesOrTooManyAreNotPictures)
{
    struct Case {
        uint16_t format;
        uint32_t count;
        bool warns;
    };
    for (const Case& c : {Case{2, 10, false}, Case{1, 0, false}, Case{1, 4294967295u, true}}) {
        SCOPED_TRACE(c.count);
        auto doc = NewDocument();
        ASSERT_TRUE(Read(doc, PictureVod(c.format, c.count), c.warns));
        EXPECT_FALSE(doc->image());
        EXPECT_EQ(warnings.size(), c.warns ? 1u : 0u);
    }
}

TEST_F(DezudizovDocumentTest, SaveAsInAnEditSessionBeforeAFileShowsNoPanel)
{
    auto doc = NewDocument();
    doc->setIsInEditInDigitizingMode(true);
    std::optional<bool> saved;
    doc->RunSavePanel(SaveOperation::SaveAs, [&](bool ok, const std::string&) { saved = ok; });
    harness.RunUntilIdle(); // a panel would be an unanswered request
    EXPECT_EQ(saved, true);
    EXPECT_FALSE(doc->HasFile());
}

TEST_F(DezudizovDocumentTest, LargeAndOddContentsReadWhole)
{
    // Texts that are no UTF-8 stay as their bytes; a hoop name of 10,000 characters is a
    // hoop of its size; a group name of 65,535 bytes and 65,536 objects are kept.
    const std::string notUtf8("\xff\xfe\xc3(notes", 8);
    auto doc = NewDocument();
    ASSERT_TRUE(Read(doc, LinesVod(1, Hoop(std::string(10000, 'H').c_str(), 0, 1000, 800), {{0, notUtf8}})));
    EXPECT_EQ(doc->txNotes(), notUtf8);
    ASSERT_TRUE(doc->hoopId());
    EXPECT_EQ(doc->hoopId()->hoopId().size(), 10000u);

    ShapeListObjects::CShapeList list;
    Testing::FillLines(list, 65536, false);
    list.entries().front()->group = std::string(65535, 'g');
    auto large = NewDocument();
    ASSERT_TRUE(Read(large, Testing::VodBytes(list, {}, {})));
    ASSERT_EQ(large->getVodList().items.size(), 65536u);
    EXPECT_EQ(large->getVodList().items.front().groupName.size(), 65535u);
}

TEST_F(DezudizovDocumentTest, AnotherTypeIsStillReadAsVod)
{
    auto doc = NewDocument();
    std::string error;
    EXPECT_TRUE(doc->ReadFromData(LinesVod(3, {}, {}), "public.data", error)) << error;
    EXPECT_EQ(doc->getVodList().items.size(), 3u);
}

TEST_F(DezudizovDocumentTest, RevertAnnouncesAllTheListsChanges)
{
    const std::string path = Temp("Revert.vod");
    Services::Testing::WriteBytes(path, LinesVod(3, {}, {}));
    auto doc = NewDocument();
    std::string error;
    ASSERT_TRUE(doc->ReadFromUrl(Foundation::Url::FileUrlWithPath(path), kVodDocumentType, error));
    std::vector<uint32_t> flags;
    auto token = Foundation::NotificationCenter::Default().AddObserver(
        kDezudizovDocBumped, doc, [&](const Foundation::Notification& n) { flags.push_back(BumpFlags(n).value_or(0)); });
    ASSERT_TRUE(doc->RevertToContentsOfUrl(Foundation::Url::FileUrlWithPath(path), kVodDocumentType, error));
    EXPECT_EQ(flags, std::vector<uint32_t>{0x1D});
}

} // namespace
