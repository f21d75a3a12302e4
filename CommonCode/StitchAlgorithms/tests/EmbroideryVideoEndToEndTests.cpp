// A tiny design through timeline, frame maker and video writer, read back from the file.
#include "StitchAlgorithms/EmbroideryVideo/EmbroideryVideoFrameMaker.h"
#include "StitchAlgorithms/EmbroideryVideo/MakeEmbroideryVideoTimeline.h"
#include "StitchAlgorithms/EmbroideryVideo/VideoOverlayPictures.h"

#include "Platform/Video/VideoWriter.h"
#include "Platform/Video/tests/VideoReadBack.h"
#include "Qh4/Drawing/BeadRendering.h"
#include "Qh4Values/EmbStitch.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <mutex>

using namespace QorSoftware;
using namespace QorSoftware::StitchAlgorithms;

TEST(EmbroideryVideoEndToEnd, TinyDesignBecomesAVideoFileOfTheTimelinesFrames)
{
    SuppressEmbroideryVideoImageChecks(true);
    auto design = std::make_shared<Qh4::CEmbSubDesign>();
    design->AddColourStitch(Qh4::MakeSoldierBlue(), {0, 0});
    // Fourteen more stitches, 15 apart in x, with y going through 20, 40 and 0. Two of them become
    // a Stop with a text and an appliqué, so that the timeline has more than plain sewing to show.
    for (int i = 1; i < 15; ++i) {
        Qh4::CEmbStitch s({i * 15, (i % 3) * 20}, Qh4::EmbStitchType::Stitch, true, true);
        if (i == 5) {
            s.stitchType = Qh4::EmbStitchType::Stop;
            s.stitchData = std::make_unique<Qh4::StopData>("Next colour");
        }
        if (i == 6)
            s.stitchType = Qh4::EmbStitchType::Applique;
        design->AddStitch(std::move(s));
    }
    auto picture = std::make_shared<QorResources::CBead2D>();
    picture->renderingSizeX = picture->renderingSizeY = 10;
    std::vector<uint32_t> words(16, 0xFF302010u);
    picture->image.SetData(words.data(), 4, 4);
    {
        // The cache is shared by the whole process, so its mutex is held for the insert, and the
        // block releases it before the frames are made.
        auto& cache = Qh4::BeadImageCache();
        std::lock_guard lock(cache.Mutex());
        // The key must match the row below in bead type, size and colour, or this picture is not
        // the one found. The colour has red in the lowest byte: {0x10, 0x20, 0x30} becomes
        // 0x302010.
        cache.Insert({"row", 10, 0x302010}, picture);
    }
    auto beads = std::make_shared<Qh4::RecreationParams::CEmbBeadParam>();
    Qh4::RecreationParams::BeadsElement row;
    row.ElemType = 1;
    row.points = {{{0, 50}, 0}, {{200, 50}, 0}};
    row.BeadType = "row";
    row.Size = 10;
    row.Spacing = 50;
    row.Colour = {0x10, 0x20, 0x30};
    beads->elements.push_back(row);

    const auto timeline = MakeEmbroideryVideoTimeline(10, 4, design, beads, true, true);
    const auto has = [&](EEmbroideryVideoDrawElement type) {
        return std::any_of(timeline.frames.begin(), timeline.frames.end(), [&](const auto& f) {
            return std::any_of(f.elements.begin(), f.elements.end(), [&](const auto& e) { return e.type == type; });
        });
    };
    // Each of these kinds has to occur in the timeline, or the video would be made without passing
    // through the code that draws it.
    for (auto type : {EEmbroideryVideoDrawElement::Banner, EEmbroideryVideoDrawElement::Stop,
                      EEmbroideryVideoDrawElement::Applique, EEmbroideryVideoDrawElement::CombinedDecorations})
        ASSERT_TRUE(has(type)) << to_string(type);
    RenderInfo info;
    info.videoSize = info.displaySize = {96, 64};
    info.margin = CommonTypes::SizeI{50, 50};
    auto maker = MakeEmbroideryVideoFrameMaker(timeline.frames, 0, info, design, beads, Graphics::FabricTypes(1),
                                               0x00E0E0E0u, Qh4::Drawing::CutOutFill(), "Tiny", "A test", {});

    const QorTest::TempFolder temp("videoe2e");
    const auto& folder = temp.path();
    const std::string path = (folder / "tiny.mp4").string();
    std::string error;
    auto writer = QorPlatform::Video::VideoWriter::Create(path, 96, 64, timeline.framesPerSecond, &error);
    ASSERT_TRUE(writer) << error;
    // One black frame of 96 x 64 pixels at 4 bytes each, written for a timeline frame that brings
    // no new picture.
    std::vector<uint8_t> blank(96 * 64 * 4, 0);
    // Each step before Finished writes exactly one video frame, with or without a picture, so the
    // file must end up as long as the timeline.
    for (;;) {
        const auto r = maker->NextFrame({});
        if (r.status == EVideoFrameStatus::Finished)
            break;
        if (r.status == EVideoFrameStatus::Picture)
            ASSERT_TRUE(writer->WriteFrame(r.picture.renderer->Row(0), r.picture.renderer->Stride()));
        else
            ASSERT_TRUE(writer->WriteFrame(blank.data(), 96 * 4));
    }
    // After finishing, the maker still reports the last frame, counted from 0.
    EXPECT_EQ(maker->CurrentFrame(), optional<uint32_t>(uint32_t(timeline.frames.size() - 1)));
    // The file has to be completed before it can be read back.
    ASSERT_TRUE(writer->Finish());
    const auto facts = ReadBackVideo(path);
    EXPECT_TRUE(facts.opened);
    EXPECT_EQ(facts.width, 96);
    EXPECT_EQ(facts.height, 64);
    // This is where a timeline frame lost on its way through the maker or the writer would show.
    EXPECT_EQ(facts.frames, int64_t(timeline.frames.size()));
    // Empties the shared cache so that the planted picture does not reach other tests.
    Qh4::CullBeadImageCache(0);
}
