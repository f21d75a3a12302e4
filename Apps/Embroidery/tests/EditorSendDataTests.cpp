// The document's send command below its dialog: the checks and their alerts, and the
// bytes each target gets (the VP3 turn on copies, the Qh4 bytes in the document's hoop).
#include "Apps/Embroidery/Documents/SendDataCreator.h"
#include "Apps/Embroidery/tests/EditorFixture.h"

#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "Platform/AppKit/Alert.h"
#include "Qh4/Emb/Qh4DesignData.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "SharedCode/tests/TestDesigns.h"
#include "SkeinhubUI1/Core/HoopOrientation.h"
#include "SkeinhubUI1/Integration/SendDialog/SendToSkeinhubCloudHelper.h"
#include "SkeinhubUI1/Integration/SkeinhubUpload/UploadSheet.h"

#include <gtest/gtest.h>

namespace EditorSendData {

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware;
using namespace QorSoftware::Studio;
using QorSoftware::CommonTypes::RectI;
using Services::Testing::Blocks;
using SubDesigns = SendDataCreator::SubDesigns;

namespace {

// Runs SendDataCreator's two stages in order: the first prepares a document's designs and refuses
// what does not fit the hoop, the second writes VP3 bytes for a machine or Qh4 bytes for the file
// area from what was prepared. The tests build designs with Blocks, give the document a hoop in a
// chosen orientation and read the written bytes back to compare stitch bounds. Alerts are caught
// through one queued modal answer, so a step meant to be silent runs without one.
class SendDataTest : public Studio::Testing::EditorTest {
protected:
    void SetUp() override { Launch({}); }
    // A new document's hoop in the orientation asked.
    static std::shared_ptr<QORHoopIdentifier> CatalogueHoop(bool natural)
    {
        auto base = MakeEmbroideryDocument()->hoopId();
        if (!base)
            return nullptr;
        auto hoop = base->copy();
        // The stored orientation is 0 for natural and 1 for turned. It is set on a copy, so the
        // new document's own hoop is left alone.
        hoop->setDictionaryValue(Foundation::Value(int64_t(natural ? 0 : 1)), kHoopOrientationKey);
        return hoop;
    }
    // The document's catalogue hoop as one 170 x 100 mm lying turned.
    static std::shared_ptr<QORHoopIdentifier> RectangularCatalogueHoop()
    {
        auto base = MakeEmbroideryDocument()->hoopId();
        if (!base)
            return nullptr;
        // Sizes count tenths of a millimetre, so 1700 by 1000 is 170 x 100 mm. The false asks for
        // the turned orientation, and the id and database still come from the document's hoop.
        return QORHoopIdentifier::hoopWithIdentifier(base->hoopId().c_str(), false, Foundation::Value(int64_t(1700)),
                                                     Foundation::Value(int64_t(1000)), Foundation::Value(),
                                                     base->database());
    }
    // Exactly one alert is expected.
    std::vector<std::string> AlertsDuring(const std::function<void()>& step)
    {
        std::vector<std::string> shown;
        harness.AnswerModal([&shown](ModalRequest& r) {
            if (r.alert)
                shown.push_back(r.alert->MessageText());
            return 1000L;
        });
        step();
        harness.RunUntilIdle();
        // An answer still queued means no modal session ran. That fails the test, so this helper
        // does not suit a step that should stay silent.
        EXPECT_EQ(harness.PendingAnswers(), 0u);
        return shown;
    }
    static RectI BoundsOf(const SubDesigns& designs) { return Qh4::GetBounds(designs, Qh4::EGetBounds::Stitches); }
    static RectI BoundsOfBytes(const std::vector<uint8_t>& bytes, const std::string& type)
    {
        // The bytes are parsed again, so the bounds are those a receiver would read and not those
        // the creator holds in memory.
        Qh4::Qh4DesignData data;
        EXPECT_TRUE(SendToMachine::getQh4DesignData(bytes, type, data)) << type;
        return BoundsOf(data.subDesigns);
    }
};

constexpr char kTooLarge[] = "Embroidery is too large or not in the hoop.";

} // namespace

TEST_F(SendDataTest, ADesignThatCannotBeSentShowsItsAlertAndNoDialog)
{
    const struct {
        const char* name;
        SubDesigns designs;
        const char* alert;
    } cases[] = {
        {"Outside.qh4", {Blocks(2, {60000, 60000})}, kTooLarge},
        {"TooLarge.qh4", {Blocks(3, {-3000, -3000}, 3000, 6000)}, kTooLarge},
    };
    for (const auto& c : cases) {
        auto doc = OpenWith(c.designs, c.name);
        ASSERT_TRUE(doc);
        EXPECT_EQ(AlertsDuring([&] { doc->SendToSkeinhub(); }), std::vector<std::string>{c.alert}) << c.name;
        // The check comes before the dialog is made: a refused design leaves neither a helper on
        // the document nor a sheet on its window.
        EXPECT_FALSE(doc->sendToSkeinhubCloudHelper()) << c.name;
        EXPECT_FALSE(doc->WindowForSheet()->AttachedSheet()) << c.name;
    }
    // An empty project: the preparation has nothing to send.
    auto empty = MakeEmbroideryDocument();
    SendDataCreator creator(empty);
    EXPECT_EQ(AlertsDuring([&] { EXPECT_FALSE(creator.SendExpressStage1()); }), std::vector<std::string>{kTooLarge});
    // A document gone before the send: nothing, silently (an alert would be unanswered).
    std::weak_ptr<EmbroideryDocument> gone;
    {
        auto doc = MakeEmbroideryDocument();
        // Only a weak pointer leaves this block, so the creator below has no document to lock.
        gone = doc;
        doc->Close();
    }
    SendDataCreator late(gone);
    EXPECT_FALSE(late.SendExpressStage1());
    // The second stage is called although the first one failed, and it must answer with empty
    // bytes.
    EXPECT_FALSE(late.SendDesignStage2(true).vp3Bytes);
}

TEST_F(SendDataTest, AMachineGetsTheDesignTurnedWithTheTurnedHoopEveryTimeAndTheFileAreaTheDocumentsOwn)
{
    // Wider than the hoop turned back is, in a hoop that lies turned: the VP3 orientation
    // turns both.
    auto turned = RectangularCatalogueHoop();
    ASSERT_TRUE(turned);
    const auto lying = turned->hoopSize();
    ASSERT_GT(lying.width, lying.height + 100);
    // A quarter of both sides together, so twice this is their mean: with 1700 and 1000 it is 675,
    // and 1350 fits the long side but not the short one. A design that fitted both ways would not
    // force the turn.
    const int half = int(lying.height + lying.width) / 4;
    auto doc = OpenWith({Blocks(2, {-half, -50}, half, 100)}, "Wide.qh4");
    ASSERT_TRUE(doc);
    ASSERT_TRUE(ObjC::HoopNeedsRotationForVp3Orientation_New(turned.get()));
    doc->setHoopId(turned);
    doc->updateInHoop();

    SendDataCreator creator(doc);
    ASSERT_TRUE(creator.SendExpressStage1());
    // These bounds are the reference for both targets: the VP3 must show them with the sides
    // swapped, the Qh4 exactly.
    const RectI prepared = BoundsOf(creator.preparedDesigns());
    const int preparedWidth = prepared.right - prepared.left, preparedHeight = prepared.bottom - prepared.top;
    ASSERT_GT(preparedWidth, preparedHeight + 100);

    const auto machine = creator.SendDesignStage2(true);
    ASSERT_TRUE(machine.vp3Bytes);
    EXPECT_FALSE(machine.qh4Bytes);
    const RectI sent = BoundsOfBytes(*machine.vp3Bytes, "vp3");
    // Width and height change places in a quarter turn. Two units of slack are left for the trip
    // through the VP3 bytes.
    EXPECT_NEAR(sent.right - sent.left, preparedHeight, 2);
    EXPECT_NEAR(sent.bottom - sent.top, preparedWidth, 2);
    const Hoops::HoopRef documentHoop = turned->getHoopRef();
    EXPECT_EQ(machine.hoop.id, documentHoop.id);
    // The hoop sent is turned with the design: same id, now natural, with the sides swapped, so
    // 1700 by 1000 goes out as 1000 by 1700.
    EXPECT_EQ(machine.hoop.orientation, Hoops::HoopOrientation::Natural);
    EXPECT_EQ(machine.hoop.width, documentHoop.height);
    EXPECT_EQ(machine.hoop.height, documentHoop.width);
    // The prepared designs and the document's hoop are as they were: the same bytes again.
    EXPECT_EQ(BoundsOf(creator.preparedDesigns()), prepared);
    EXPECT_FALSE(doc->hoopId()->isNatural());
    // Had the first call turned the shared designs or hoop instead of copies, this one would start
    // from turned data and write other bytes.
    EXPECT_EQ(creator.SendDesignStage2(true).vp3Bytes, machine.vp3Bytes);

    // The file area: unturned, inside the document's hoop, which the result names.
    const auto area = creator.SendDesignStage2(false);
    ASSERT_TRUE(area.qh4Bytes);
    EXPECT_FALSE(area.vp3Bytes);
    const RectI kept = BoundsOfBytes(*area.qh4Bytes, "qh4");
    EXPECT_EQ(kept, prepared);
    const auto size = turned->hoopSize();
    // Coordinates run from the hoop's centre, so the farthest stitch on either side may lie at
    // most half the hoop's size away.
    EXPECT_LE(std::max(std::abs(kept.left), std::abs(kept.right)), size.width / 2);
    EXPECT_LE(std::max(std::abs(kept.top), std::abs(kept.bottom)), size.height / 2);
    EXPECT_EQ(area.hoop.orientation, documentHoop.orientation);
    EXPECT_EQ(area.hoop.width, documentHoop.width);
}

TEST_F(SendDataTest, AWriterThatFailsShowsTheAlertAndTheNextCallIsRight)
{
    auto doc = OpenWith({Blocks(2, {-300, -50}, 300, 100)}, "Wide.qh4");
    ASSERT_TRUE(doc);
    doc->setHoopId(CatalogueHoop(false));
    doc->updateInHoop();
    int calls = 0;
    SendDataCreator creator(
        doc,
        [&calls](const SubDesigns& designs) -> std::optional<std::vector<uint8_t>> {
            // Only the first VP3 write fails; later ones go to the real writer. The Qh4 writer
            // below fails on each call and does not touch the counter.
            if (++calls == 1)
                return std::nullopt;
            return QorSkeinhubUploadSheet::vp3FileBytesFromDesigns(designs);
        },
        [](const SubDesigns&, bool, const Hoops::HoopRef*) { return std::optional<std::vector<uint8_t>>(); });
    ASSERT_TRUE(creator.SendExpressStage1());
    SendDataCreator::Stage2Result failed;
    EXPECT_EQ(AlertsDuring([&] { failed = creator.SendDesignStage2(true); }), std::vector<std::string>{kTooLarge});
    EXPECT_FALSE(failed.vp3Bytes);
    // After a failed write the result keeps a default hoop and not the document's, so a caller
    // must look at the bytes before using the hoop.
    EXPECT_EQ(failed.hoop.width, Hoops::HoopRef::kDefaultSize);
    EXPECT_EQ(AlertsDuring([&] { EXPECT_FALSE(creator.SendDesignStage2(false).qh4Bytes); }),
              std::vector<std::string>{kTooLarge});

    SendDataCreator fresh(doc);
    ASSERT_TRUE(fresh.SendExpressStage1());
    const auto right = fresh.SendDesignStage2(true);
    ASSERT_TRUE(right.vp3Bytes);
    // The creator that failed once now matches a fresh one byte for byte, so the failure left
    // nothing half turned in it.
    EXPECT_EQ(creator.SendDesignStage2(true).vp3Bytes, right.vp3Bytes);
}

TEST_F(SendDataTest, TheVp3TurnIsAQuarterTurnOfHoopAndDesignsOnlyWhenTheRuleAsks)
{
    const auto needsTurn = &ObjC::HoopNeedsRotationForVp3Orientation_New;
    const struct {
        bool natural, check, turns;
    } cases[] = {{false, true, true}, {false, false, true}, {true, true, false}};
    // The turned hoop is turned back with the check on or off, while the natural one stays as it
    // is.
    for (const auto& c : cases) {
        auto hoop = CatalogueHoop(c.natural);
        ASSERT_TRUE(hoop);
        // Too wide for the hoop turned back, so the check keeps the turn.
        auto design = Blocks(1, {-100, -100}, int(hoop->hoopSize().height) + 200, 200);
        // Taken before the call, because the adjustment changes the design in place: the list
        // holds a handle to the same design that is measured again below.
        const RectI before = BoundsOf({design});
        EXPECT_EQ(ObjC::AdjustHoopAndDesignsForVp3Orientation(*hoop, {design}, needsTurn, c.check), c.turns);
        // In each of the three cases the hoop ends up natural: false differs from true, and true
        // differs from false.
        EXPECT_EQ(hoop->isNatural(), c.natural != c.turns);
        // x' = -y, y' = x.
        const RectI expected = c.turns ? RectI{-before.bottom, before.left, -before.top, before.right} : before;
        // For example, left -100, top -50, right 300, bottom 50 becomes left -50, top -100, right
        // 50, bottom 300.
        EXPECT_EQ(BoundsOf({design}), expected) << c.natural << c.check;
    }
}

} // namespace EditorSendData
