// The appliqué fabric selection sheet: a quick colour comes back with its texture as PNG,
// the preview renders once a moment after a burst of changes and rules OK, the recent
// choices are kept in the user defaults by OK only, the margin controls follow the
// caller, and the sheets it opens (the fabric browser, the picture assistants' stand-in)
// hand their choice back.
#include "SkeinhubUI1/Pickers/AppliqueSelection/AppliqueSelectionWC.h"

#include "Graphics/OSX/ImageIO.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

#include <clocale>
#include <zlib.h>

namespace {

using namespace QorPlatform;
using AppKit::ModalRequest;
using QorSoftware::Qh4::AppliqueData;
using QorSoftware::Qh4::AppliqueType;

// Builds a w x h picture filled with one colour and returns it encoded as PNG, held by a shared
// pointer to constant bytes, the form in which records and the model take pictures.
AppliqueSelectionModel::Bytes Png(uint32_t w, uint32_t h, uint32_t argb = 0xFF336699u)
{
    std::vector<uint32_t> pixels(size_t(w) * h, argb);
    // The pixels lie row after row without padding, so the stride is w * 4 bytes: a 6 x 4 picture
    // has 24 bytes a row and 96 in all.
    auto bytes = QorSoftware::Graphics::MakeImageIO()->EncodedPngBytesFromARGB(
        w, h, reinterpret_cast<const uint8_t*>(pixels.data()), w * 4, false, {});
    return std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
}

// A picture assistant as the tests want it: a window that the test ends, and its answer.
class StandInSheet : public AppliquePictureSheet {
public:
    // One window serves whenever this object is handed out, so a test must end it on one sheet
    // before it can be opened on another.
    std::shared_ptr<AppKit::Window> window = Foundation::Make<AppKit::Window>(Foundation::MakeRect(0, 0, 300, 200));
    // The test fills `image` before it ends the window, since that is the answer read back;
    // `given` goes the other way and records the picture the opener passed in.
    AppliqueSelectionModel::Bytes image, given;
    std::string uuid, givenUUID;
    AppliquePictureSheetKind kind{};
    std::shared_ptr<AppKit::Window> SheetWindow() override { return window; }
    AppliqueSelectionModel::Bytes GetImage() override { return image; }
    std::string SelectedUUID() override { return uuid; }
};

// Puts a parent window under the tests, opens the sheet on it and collects the codes with which
// sheets end. The clock stands still until the harness advances it, so a preview appears when a
// test lets the delay pass.
class AppliqueSelectionSheet : public AppKit::Headless::HeadlessTest {
protected:
    AppliqueSelectionSheet()
    {
        // With a null locale setlocale just reports the current one. The text is copied into a
        // string because a later setlocale call may overwrite the buffer it points to.
        m_locale = std::setlocale(LC_NUMERIC, nullptr);
        // The margin test reads "2.5 mm" and types "-7.5", which needs a point as the decimal sign
        // whatever the machine's locale.
        std::setlocale(LC_NUMERIC, "C");
        // The harness gives the test a config folder of its own.
        AppKit::Application::Shared()->SetDefaultsDomain("com.skeinhub.applique-selection-test");
        parent = Foundation::Make<AppKit::Window>(Foundation::MakeRect(40, 40, 900, 700));
        parent->MakeKeyAndOrderFront();
    }
    ~AppliqueSelectionSheet() override
    {
        // The maker that a test installs captures that test's locals by reference, and they are
        // gone by the time this destructor runs. It must be replaced before anything can call it
        // again.
        InstallAppliquePictureSheetMaker({});
        // The main run loop outlives the test, so a preview timer still waiting here would
        // otherwise fire during the next one.
        Foundation::RunLoop::Main().InvalidateAllTimers();
        std::setlocale(LC_NUMERIC, m_locale.c_str());
    }
    // Returns with the first preview delay already over, so a caller can check the OK button at
    // once.
    std::shared_ptr<AppliqueSelectionWC> Show(const AppliqueData& record)
    {
        auto wc = Foundation::Make<AppliqueSelectionWC>(record);
        Begin(wc);
        return wc;
    }
    // Separate from Show so that a test can set the margin, the margin controls or the Apply
    // callback before the sheet opens. The end code is appended to `codes`: the tests find 1 after
    // OK and 0 after Cancel.
    void Begin(const std::shared_ptr<AppliqueSelectionWC>& wc)
    {
        parent->BeginSheet(wc->GetWindow(), [this](long code) { codes.push_back(code); });
        harness.Advance(AppliqueSelectionModel::kPreviewDelay);
    }
    void Click(const std::shared_ptr<AppliqueSelectionWC>& wc, const std::string& title)
    {
        auto control = harness.ControlWithTitle(*wc->GetWindow(), title);
        // A failed ASSERT leaves just this function. The calling test is marked as failed but
        // carries on with its next line.
        ASSERT_NE(control, nullptr) << title;
        harness.Click(control);
    }
    Foundation::UserDefaults& Defaults() { return *AppKit::Application::Shared()->Defaults(); }
    // Green and blue are fixed at 10 and 30, so the red value alone tells one choice from another.
    // The texture is cast without a range check.
    static AppliqueData Quick(uint8_t red, uint8_t texture = 0)
    {
        AppliqueData record = AppliqueSelectionModel::NewAppliqueData();
        record.quickAppliqueColor = {red, 10, 30};
        record.quickAppliqueTexture = AppliqueData::TextureType(texture);
        return record;
    }
    // Goes through a whole sheet and confirms it; what matters to the caller is the swatch this
    // leaves in the defaults.
    void Choose(const AppliqueData& record)
    {
        auto wc = Show(record);
        Click(wc, "OK");
    }

    std::string m_locale;
    std::shared_ptr<AppKit::Window> parent;
    // End codes in the order in which the sheets on `parent` closed. A count that has not grown
    // shows that a sheet is still open.
    std::vector<long> codes;
};

TEST_F(AppliqueSelectionSheet, AQuickColourComesBackWithItsTextureAsPngAndBecomesTheNewestSwatch)
{
    auto wc = Show(Quick(200, 3));
    EXPECT_EQ(parent->AttachedSheet(), wc->GetWindow());
    EXPECT_TRUE(wc->OkEnabled());
    auto popUp = wc->ctrlQuickTexture.lock();
    ASSERT_NE(popUp, nullptr);
    // The tag is the texture's own number, so texture 3 of the record must come up as the item
    // tagged 3 among the eight.
    EXPECT_EQ(popUp->NumberOfItems(), 8u);
    EXPECT_EQ(popUp->SelectedTag(), 3);
    auto preview = wc->ctrlPreview.lock();
    ASSERT_NE(preview->Image(), nullptr);
    // A quick colour has no size of its own and is rendered to fill the view. A picture keeps its
    // own width instead, as the assistants' test shows with 8.
    EXPECT_EQ(preview->Image()->Size().width, preview->Bounds().size.width); // the view's size

    Click(wc, "OK");
    EXPECT_EQ(codes, std::vector<long>{1});
    const AppliqueData out = wc->GetAppliqueData();
    EXPECT_EQ(out.type, AppliqueType::QuickApplique);
    EXPECT_EQ(out.quickAppliqueColor, (AppliqueData::RGB{200, 10, 30}));
    EXPECT_EQ(uint8_t(out.quickAppliqueTexture), 3);
    EXPECT_EQ(out.imageType, AppliqueData::ImageType::Png);
    ASSERT_NE(out.imageData, nullptr);
    EXPECT_EQ(QorSoftware::Graphics::RecogniseImageFileFormat(out.imageData->data(), out.imageData->size()),
              QorSoftware::Graphics::ImageFileFormat::Png);
    // The swatch is already in place on the sheet that was just closed, and also written to the
    // defaults under the key of its slot.
    ASSERT_NE(wc->Swatch(1), nullptr);
    EXPECT_EQ(wc->Swatch(1)->SelectedQuickColor().red, 200);
    EXPECT_NE(Defaults().ObjectForKey("ASSwatch1").Bytes(), nullptr);
    // The test starts from empty defaults, so a single OK fills slot 1 and leaves slot 2 without a
    // value.
    EXPECT_TRUE(Defaults().ObjectForKey("ASSwatch2").IsNil());
}

TEST_F(AppliqueSelectionSheet, ABurstOfChangesRendersOnceAndThePreviewRulesOK)
{
    auto wc = Show(Quick(10));
    int renders = 0;
    auto model = wc->Model();
    model->SetPreviewChangedHandler([&] { ++renders; });
    // Three changes at the same moment. Half a delay later nothing has been rendered; at one and a
    // half delays exactly one render has run, where a timer per change would have given three.
    model->SetSelectedQuickTexture(2);
    model->SetFabricAngle(30);
    model->SetSelectedQuickTexture(5);
    harness.Advance(AppliqueSelectionModel::kPreviewDelay / 2);
    EXPECT_EQ(renders, 0);
    harness.Advance(AppliqueSelectionModel::kPreviewDelay);
    EXPECT_EQ(renders, 1);
    Click(wc, "Cancel");

    // OK follows each new preview, by kind.
    wc = Show(Quick(10));
    model = wc->Model();
    // The rows build on one model, so their order counts. The first two differ by the picture
    // alone, and the cutout row then shows that this kind needs no picture for OK.
    const struct {
        int64_t kind;
        bool picture, ok;
    } rows[] = {{AppliqueSelectionModel::kPicture, false, false},
                {AppliqueSelectionModel::kPicture, true, true},
                {AppliqueSelectionModel::kCutout, false, true},
                {AppliqueSelectionModel::kFabric, false, false}, // no fabric chosen: an empty preview
                {AppliqueSelectionModel::kQuickColor, false, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        // A null picture clears the one left by the row before. Picture and kind are set together,
        // so a single delay covers both.
        model->SetAppliquePicture(row.picture ? Png(6, 4) : nullptr);
        model->SetSelectedAppliqueType(row.kind);
        harness.Advance(AppliqueSelectionModel::kPreviewDelay);
        EXPECT_EQ(wc->OkEnabled(), row.ok);
        // Print sheets go with quick colours and fabrics; picture and cutout switch those controls
        // off.
        EXPECT_EQ(model->PrintSheetControlsAreDisabled(),
                  row.kind != AppliqueSelectionModel::kQuickColor && row.kind != AppliqueSelectionModel::kFabric);
        // The controls follow the kind flags.
        auto& window = *wc->GetWindow();
        EXPECT_EQ(harness.ControlWithTitle(window, "Print Sheet...")->IsEnabled(), !model->PrintSheetControlsAreDisabled());
        // The colour and angle controls are found by identifier, which yields a plain view, hence
        // the cast before the enabled state can be read.
        EXPECT_EQ(std::dynamic_pointer_cast<AppKit::Control>(harness.ViewWithIdentifier(window, "quickColour"))->IsEnabled(),
                  row.kind == AppliqueSelectionModel::kQuickColor);
        EXPECT_EQ(std::dynamic_pointer_cast<AppKit::Control>(harness.ViewWithIdentifier(window, "fabricAngle"))->IsEnabled(),
                  row.kind == AppliqueSelectionModel::kFabric);
        EXPECT_EQ(harness.ControlWithTitle(window, "Picture...")->IsEnabled(), row.kind == AppliqueSelectionModel::kPicture);
    }
    Click(wc, "Cancel");
}

TEST_F(AppliqueSelectionSheet, SwatchesAreKeptByOKOnlyAndOneClickBringsOneBack)
{
    // The slots, newest first, go from [1] to [2, 1] and then to [1, 2]: choosing red 1 again
    // moves it instead of adding it twice, so slot 3 stays empty.
    Choose(Quick(1));
    Choose(Quick(2, 4));
    Choose(Quick(1)); // the same colour again moves to the front
    ASSERT_NE(Defaults().ObjectForKey("ASSwatch2").Bytes(), nullptr);
    EXPECT_TRUE(Defaults().ObjectForKey("ASSwatch3").IsNil());
    // This copies the bytes, so the comparison after Cancel is against the earlier content and not
    // against whatever the defaults hold by then.
    const auto kept = *Defaults().ObjectForKey("ASSwatch1").Bytes();

    // Cancel keeps the stored swatches as they were.
    auto cancelled = Show(Quick(77));
    Click(cancelled, "Cancel");
    EXPECT_EQ(codes.back(), 0);
    EXPECT_EQ(*Defaults().ObjectForKey("ASSwatch1").Bytes(), kept);

    // A new sheet shows them; a click on the second brings that choice back.
    auto wc = Show(Quick(50));
    ASSERT_NE(wc->Swatch(2), nullptr);
    EXPECT_EQ(wc->Swatch(1)->SelectedQuickColor().red, 1);
    EXPECT_EQ(wc->Swatch(2)->SelectedQuickColor().red, 2);
    EXPECT_EQ(wc->Swatch(3), nullptr);
    // The swatch buttons carry the defaults key of their slot as identifier.
    auto second = std::dynamic_pointer_cast<AppKit::Button>(harness.ViewWithIdentifier(*wc->GetWindow(), "ASSwatch2"));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->Image(), nullptr); // its own preview
    // An empty slot keeps its button, but disabled.
    EXPECT_FALSE(std::dynamic_pointer_cast<AppKit::Button>(harness.ViewWithIdentifier(*wc->GetWindow(), "ASSwatch3"))->IsEnabled());
    harness.Click(second);
    // Red 2 and texture 4 come from the second Choose above, replacing the red 50 with which this
    // sheet was opened.
    EXPECT_EQ(wc->Model()->SelectedQuickColor().red, 2);
    EXPECT_EQ(wc->Model()->SelectedQuickTexture(), 4);
    Click(wc, "Cancel");

    // Stored bytes that are no swatch are dropped; the others stay.
    Defaults().SetObject("ASSwatch2", Foundation::Value(std::vector<uint8_t>{'b', 'p', 'l', 'i', 's', 't'}));
    Defaults().SetObject("ASSwatch3", Foundation::Value(std::string("text")));
    auto again = Show(Quick(60));
    EXPECT_NE(again->Swatch(1), nullptr);
    EXPECT_EQ(again->Swatch(2), nullptr);
    EXPECT_EQ(again->Swatch(3), nullptr);
    Click(again, "Cancel");
}

TEST_F(AppliqueSelectionSheet, TheMarginControlsFollowTheCallerAndApplyCallsBack)
{
    auto plain = Foundation::Make<AppliqueSelectionWC>(Quick(5));
    // Set before the sheet begins. Without the margin controls their view is hidden and Apply is
    // disabled.
    plain->SetHasAppliquePieceMarginControls(false);
    Begin(plain);
    EXPECT_FALSE(plain->HasAppliquePieceMarginControls());
    EXPECT_TRUE(plain->pieceMarginView.lock()->IsHidden());
    EXPECT_FALSE(plain->ApplyEnabled());
    Click(plain, "Cancel");

    auto wc = Foundation::Make<AppliqueSelectionWC>(Quick(5));
    int applied = 0;
    // The callback is handed the sheet itself, so a caller can read the current choice while the
    // sheet stays open.
    wc->SetApplyCallback([&](AppliqueSelectionWC& sheet) {
        EXPECT_EQ(&sheet, wc.get());
        ++applied;
    });
    wc->SetAppliquePieceMargin(2.5);
    Begin(wc);
    EXPECT_TRUE(wc->HasAppliquePieceMarginControls());
    EXPECT_FALSE(wc->pieceMarginView.lock()->IsHidden());
    EXPECT_TRUE(wc->ApplyEnabled());
    auto field = wc->appliquePieceMargin_tf.lock();
    EXPECT_EQ(field->StringValue(), "2.5 mm");
    Click(wc, "Apply");
    EXPECT_EQ(applied, 1);
    // This is 1 here, from the Cancel of the first sheet. It must still be 1 after the refused OK
    // and become 2 after the accepted one.
    const size_t ended = codes.size();
    ASSERT_TRUE(wc->GetWindow()->MakeFirstResponder(field));
    // Command-A selects the whole text, so the typing replaces "2.5 mm" instead of adding to it.
    harness.PressKey(0, AppKit::kCommandKeyMask, "a");
    harness.Type("-12"); // refused: OK leaves the sheet open
    int refusals = 0;
    // The click leaves the field its focus; OK's commit says why, once.
    harness.AnswerModal([&](ModalRequest&) { ++refusals; return long(AppKit::kAlertFirstButtonReturn); });
    Click(wc, "OK");
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(codes.size(), ended);
    EXPECT_EQ(parent->AttachedSheet(), wc->GetWindow());
    // No new MakeFirstResponder is needed: the refused commit left the focus in the field.
    harness.PressKey(0, AppKit::kCommandKeyMask, "a");
    harness.Type("-7.5"); // committed by OK
    Click(wc, "OK");
    ASSERT_EQ(codes.size(), ended + 1);
    EXPECT_EQ(codes.back(), 1);
    // -7.5 is accepted where -12 was not, so negative margins are valid down to a limit. The value
    // read is the number without its unit.
    EXPECT_EQ(wc->AppliquePieceMargin(), -7.5);
}

TEST_F(AppliqueSelectionSheet, TheAssistantsSheetsHandTheirChoiceBack)
{
    auto standIn = std::make_shared<StandInSheet>();
    InstallAppliquePictureSheetMaker([&](AppliquePictureSheetKind kind, const AppliqueSelectionModel::Bytes& picture,
                                         const std::string& uuid) -> std::shared_ptr<AppliquePictureSheet> {
        standIn->kind = kind;
        standIn->given = picture;
        standIn->givenUUID = uuid;
        return standIn;
    });
    AppliqueData record;
    record.type = AppliqueType::PictureApplique;
    auto wc = Show(record);
    // A picture record without picture bytes has nothing to preview, so OK starts out disabled.
    EXPECT_FALSE(wc->OkEnabled());
    standIn->image = Png(8, 5);
    Click(wc, "Picture...");
    EXPECT_EQ(standIn->kind, AppliquePictureSheetKind::SelectPicture);
    ASSERT_EQ(wc->GetWindow()->AttachedSheet(), standIn->window);
    // Ending with 1 stands for the assistant's OK. The picture is taken over then, but OK on the
    // outer sheet has to wait for the delayed preview that follows.
    wc->GetWindow()->EndSheet(standIn->window, 1);
    harness.Advance(AppliqueSelectionModel::kPreviewDelay);
    EXPECT_TRUE(wc->OkEnabled());
    // The picture is 8 x 5, and its preview keeps that width.
    EXPECT_EQ(wc->ctrlPreview.lock()->Image()->Size().width, 8);
    Click(wc, "Cancel");

    // A fabric the library does not know: asked once whether to add it; yes opens the
    // assistant with the picture and identifier, and its new fabric is taken.
    AppliqueData fabric;
    fabric.type = AppliqueType::FabricApplique;
    fabric.fabricUUID = "UNKNOWN-1";
    fabric.imageData = Png(30, 20);
    std::vector<std::string> asked;
    // Queued before the sheet opens, so that the question finds its answer whenever it comes up.
    // It returns the first button, "Yes".
    harness.AnswerModal([&](ModalRequest& r) {
        EXPECT_EQ(r.kind, ModalRequest::Kind::Alert);
        asked.push_back(r.alert->MessageText());
        EXPECT_EQ(r.alert->Buttons(), (std::vector<std::string>{"Yes", "No"}));
        EXPECT_EQ(r.alert->Style(), AppKit::AlertStyle::Informational);
        return long(AppKit::kAlertFirstButtonReturn);
    });
    auto fabricSheet = Foundation::Make<AppliqueSelectionWC>(fabric);
    // Set before the question can be answered, because this is the identifier that the assistant
    // will hand back for the new fabric.
    standIn->uuid = "MINE-2";
    Begin(fabricSheet);
    fabricSheet->AskToAddFabricIfMissingOnce();
    harness.RunUntilIdle();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], AppliqueSelectionWC::kAddFabricQuestion);
    EXPECT_EQ(standIn->kind, AppliquePictureSheetKind::AddFabric);
    EXPECT_EQ(standIn->givenUUID, "UNKNOWN-1");
    ASSERT_NE(standIn->given, nullptr);
    // Compares the bytes and not the pointers, so a copy handed to the assistant would pass as
    // well.
    EXPECT_EQ(*standIn->given, *fabric.imageData);
    ASSERT_EQ(fabricSheet->GetWindow()->AttachedSheet(), standIn->window);
    fabricSheet->GetWindow()->EndSheet(standIn->window, 1);
    // The new identifier is in the model as soon as the assistant ends, without waiting for a
    // preview.
    EXPECT_EQ(fabricSheet->Model()->FabricUUID(), "MINE-2");
    EXPECT_EQ(harness.PendingAnswers(), 0u);
    Click(fabricSheet, "Cancel");
}

TEST_F(AppliqueSelectionSheet, TheFabricButtonOpensTheBrowserAndCancelKeepsTheFabric)
{
    AppliqueData fabric;
    fabric.type = AppliqueType::FabricApplique;
    fabric.fabricUUID = "F-7";
    fabric.imageData = Png(10, 10);
    // The buttons are "Yes" and "No" in that order, so the first return code plus one means "No".
    harness.AnswerModal(long(AppKit::kAlertFirstButtonReturn + 1)); // not added
    auto wc = Show(fabric);
    wc->AskToAddFabricIfMissingOnce();
    Click(wc, "Fabric...");
    auto browser = wc->GetWindow()->AttachedSheet();
    ASSERT_NE(browser, nullptr);
    // Looked up in the browser's window, because the sheet beneath has a Cancel button of its own.
    auto cancel = harness.ControlWithTitle(*browser, "Cancel");
    ASSERT_NE(cancel, nullptr);
    harness.Click(cancel);
    EXPECT_EQ(wc->GetWindow()->AttachedSheet(), nullptr);
    EXPECT_EQ(wc->Model()->FabricUUID(), "F-7");
    harness.Advance(AppliqueSelectionModel::kPreviewDelay);
    EXPECT_TRUE(wc->OkEnabled()); // the record's own picture
    Click(wc, "Cancel");
}

TEST_F(AppliqueSelectionSheet, AFabricsRotationComesBackAsItWasUnlessTheAngleMoves)
{
    // Rotation is kept in tenths of a degree while the field shows whole degrees. 455 is 45.5 and
    // shows as 46, which written back would be 460. 65535 shows as 6554, and 65540 would no longer
    // fit in 16 bits.
    for (const uint16_t rotation : {uint16_t(455), uint16_t(65535)}) {
        SCOPED_TRACE(rotation);
        AppliqueData fabric;
        fabric.type = AppliqueType::FabricApplique;
        fabric.fabricUUID = "F-ROT";
        fabric.rotation = rotation;
        fabric.imageData = Png(12, 12);
        // One answer for each pass, because each pass opens a new sheet that asks about its
        // unknown fabric.
        harness.AnswerModal(long(AppKit::kAlertFirstButtonReturn + 1));
        auto wc = Show(fabric);
        auto angle = std::dynamic_pointer_cast<AppKit::TextField>(harness.ViewWithIdentifier(*wc->GetWindow(), "fabricAngle"));
        ASSERT_NE(angle, nullptr);
        EXPECT_EQ(angle->StringValue(), std::to_string(std::lround(rotation / 10.0)));
        Click(wc, "OK");
        // OK on an untouched angle must return the stored tenths, not the rounded text of the
        // field.
        EXPECT_EQ(wc->GetAppliqueData().rotation, rotation);
    }
    AppliqueData fabric;
    fabric.type = AppliqueType::FabricApplique;
    fabric.rotation = 455;
    fabric.imageData = Png(12, 12);
    harness.AnswerModal(long(AppKit::kAlertFirstButtonReturn + 1));
    auto wc = Show(fabric);
    auto angle = std::dynamic_pointer_cast<AppKit::TextField>(harness.ViewWithIdentifier(*wc->GetWindow(), "fabricAngle"));
    wc->GetWindow()->MakeKeyWindow(); // back from the question, which is asked once
    ASSERT_TRUE(wc->GetWindow()->MakeFirstResponder(angle));
    harness.PressKey(0, AppKit::kCommandKeyMask, "a");
    harness.Type("30");
    Click(wc, "OK");
    // Once the angle is edited the field's value counts: 30 degrees become 300 tenths, and the old
    // 455 is gone.
    EXPECT_EQ(wc->GetAppliqueData().rotation, 300);
}

// A PNG that declares 30,000 x 30,000 pixels and holds none.
std::vector<uint8_t> HugePngHeader()
{
    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The two sizes are big-endian: 0x7530 is 30000. Decoded at four bytes a pixel the picture
    // would take 3.6 GB, so it has to be turned down from its header.
    const uint8_t ihdr[] = {'I', 'H', 'D', 'R', 0, 0, 0x75, 0x30, 0, 0, 0x75, 0x30, 8, 6, 0, 0, 0}; // 30000 x 30000, RGBA
    // A PNG chunk's checksum covers its four type letters and its data but not the length. It is
    // correct here, so the declared size is what the test exercises, not a damaged chunk.
    const uint32_t crc = uint32_t(crc32(0, ihdr, sizeof ihdr));
    // The length counts the data alone: 17 bytes in `ihdr` less the four letters make 13.
    png.insert(png.end(), {0, 0, 0, 13});
    png.insert(png.end(), std::begin(ihdr), std::end(ihdr));
    png.insert(png.end(), {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc)});
    return png;
}

TEST_F(AppliqueSelectionSheet, BadRecordsOpenWithTheirFallBacks)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    // A row sets the kind, the picture bytes, the texture and one size used for both sides; `ok`
    // is whether the fallback still gives something to choose. Quick colours survive a bad texture
    // or size, and the other rows have no usable picture.
    const struct {
        const char* name;
        AppliqueType type;
        std::vector<uint8_t> bytes;
        uint8_t texture;
        float size;
        bool ok;
    } rows[] = {{"not a picture", AppliqueType::PictureApplique, {1, 2, 3, 4}, 0, 1, false},
                {"30,000 pixels a side", AppliqueType::PictureApplique, HugePngHeader(), 0, 1, false},
                {"fabric of 30,000 pixels a side", AppliqueType::FabricApplique, HugePngHeader(), 0, 1, false},
                {"unknown kind", AppliqueType(9), {}, 0, 1, false},
                {"texture 200", AppliqueType::QuickApplique, {}, 200, 1, true},
                {"nan size", AppliqueType::QuickApplique, {}, 1, nan, true},
                {"negative size", AppliqueType::FabricApplique, {}, 0, -40, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        AppliqueData record = AppliqueSelectionModel::NewAppliqueData();
        record.type = row.type;
        record.quickAppliqueTexture = AppliqueData::TextureType(row.texture);
        record.renderingSize = {row.size, row.size};
        if (!row.bytes.empty())
            record.imageData = std::make_shared<const std::vector<uint8_t>>(row.bytes);
        // The answer is queued just for the fabric rows. On another row it would never be used up,
        // and the count of pending answers at the end would fail.
        if (row.type == AppliqueType::FabricApplique)
            harness.AnswerModal(long(AppKit::kAlertFirstButtonReturn + 1)); // an unknown fabric: not added
        auto wc = Show(record);
        wc->AskToAddFabricIfMissingOnce();
        harness.Advance(AppliqueSelectionModel::kPreviewDelay);
        EXPECT_EQ(wc->OkEnabled(), row.ok);
        Click(wc, "Cancel");
        EXPECT_EQ(harness.PendingAnswers(), 0u);
    }
}

} // namespace
