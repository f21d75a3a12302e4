// The splitter set-up and its container record, both ways.
#include "Apps/Modify/Doc/SplitterProperties.h"

#include "Qh4/IO/chunks/SplittingRecords.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"

namespace Modify {

using namespace QorSoftware;
using StitchAlgorithms::Splitting::CCut;

std::shared_ptr<libQh4::Splitting> SplitterRecordFromProperties(const CSplitterProperties* properties)
{
    // Inactive splitting is stored as no record at all, and RestoreSplitterProperties reads a null
    // record as splitting switched off.
    if (!properties || !properties->splitActive)
        return nullptr;
    const CSplitterProperties& p = *properties;
    auto record = std::make_shared<libQh4::Splitting>();
    record->Alignment = uint16_t(p.otherParams.m_alignment);
    record->Compensation = uint16_t(p.otherParams.m_compensation);
    record->Divivirion = uint16_t(p.otherParams.m_connection);
    auto& multi = record->multiHoop;
    multi.HoopSize = {uint32_t(p.multiHoops.Hoop().width), uint32_t(p.multiHoops.Hoop().height)};
    multi.NumHoopsX = uint16_t(p.multiHoops.Across());
    multi.NumHoopsY = uint16_t(p.multiHoops.Down());
    multi.Overlap = uint16_t(p.multiHoops.Overlap());
    // Without a hoop reference the hoop fields stay as constructed; on reading, an empty ID means
    // that no hoop was chosen.
    if (const auto& ref = p.multiHoops.m_hoopRef) {
        multi.hoop.ID = ref->id;
        multi.hoop.UIHint = ref->uiHint;
        multi.hoop.Orientation = uint8_t(uint32_t(ref->orientation) & 0xFF);
        multi.hoop.Width = uint16_t(ref->width);
        multi.hoop.Height = uint16_t(ref->height);
    }
    record->cuts.reserve(size_t(p.cuts.Count()));
    for (int i = 0; i < p.cuts.Count(); ++i) {
        const CCut& cut = p.cuts.Cut(i);
        libQh4::Cut c;
        const auto& r = cut.GetLimitRect();
        // The record keeps 16-bit edges, so a strip must lie between -32768 and 32767 to come back
        // unchanged.
        c.RectOverlap = {int16_t(r.left), int16_t(r.top), int16_t(r.right), int16_t(r.bottom)};
        c.vxTang = cut.TangentX();
        c.vyTang = cut.TangentY();
        c.vxPerp = cut.NormalX();
        c.vyPerp = cut.NormalY();
        c.Captured = int32_t(0xFFFFFFFFu); // no captured point
        // The move kind travels in this byte, and reading turns it back into a CCut::Size.
        c.CutSize = uint8_t(int32_t(cut.GetMoveKind()));
        c.polyPoints.reserve(cut.Points().size());
        for (const auto& pt : cut.Points())
            c.polyPoints.push_back({pt.x, pt.y});
        // Both point lists are written alike, but RestoreSplitterProperties reads only polyPoints.
        c.tempPoints = c.polyPoints;
        record->cuts.push_back(std::move(c));
    }
    return record;
}

void RestoreSplitterProperties(std::shared_ptr<CSplitterProperties>& properties,
                               const std::shared_ptr<const libQh4::Splitting>& record,
                               const Hoops::IDatabase* hoopDatabase)
{
    // Switched off before anything is checked, so a null record or one without cuts leaves
    // existing properties inactive but otherwise untouched.
    if (properties)
        properties->splitActive = false;
    if (!record || record->cuts.empty())
        return;
    // An existing object is filled in place, so others sharing the pointer see the restored values
    // too.
    if (!properties)
        properties = std::make_shared<CSplitterProperties>();
    CSplitterProperties& p = *properties;
    p.otherParams.m_alignment = record->Alignment;
    p.otherParams.m_compensation = record->Compensation;
    p.otherParams.m_connection = record->Divivirion;
    const auto& multi = record->multiHoop;
    // The size keeps the record's bits; the counts are held to what the splitter lays out.
    p.multiHoops.Setup({int(multi.HoopSize.cx), int(multi.HoopSize.cy)},
                       SplitAssistants::ClampedSplitterHoopCount(multi.NumHoopsX),
                       SplitAssistants::ClampedSplitterHoopCount(multi.NumHoopsY), multi.Overlap);
    if (!multi.hoop.ID.empty()) {
        using QorPlatform::Foundation::Value;
        // The record holds the size as used; the identifier wants it turned, which for
        // a hoop already turned is the size as used (swapping it too would flip the
        // hoop's size at every reading).
        const bool natural = multi.hoop.Orientation == 0;
        // A hoop stored as 130 by 180 with orientation 0 is passed as 180 by 130. One stored as
        // 180 by 130 with another orientation is passed as it is, so both give the identifier the
        // same turned size.
        const int64_t turnedWidth = natural ? multi.hoop.Height : multi.hoop.Width;
        const int64_t turnedHeight = natural ? multi.hoop.Width : multi.hoop.Height;
        p.hoop = QORHoopIdentifier::hoopWithIdentifier(multi.hoop.ID.c_str(), natural, Value(turnedWidth),
                                                                 Value(turnedHeight), Value(multi.hoop.UIHint),
                                                                 hoopDatabase);
        // If no identifier comes back, an empty HoopRef is stored in its place.
        p.multiHoops.m_hoopRef = p.hoop ? p.hoop->getHoopRef() : Hoops::HoopRef{};
    } else {
        p.hoop.reset();
        p.multiHoops.m_hoopRef.reset();
    }
    // The points of all cuts go into one flat list, and ends holds the index just past each cut's
    // last point. Cuts of 3 and 2 points give ends of 3 and 5, so the second cut owns points 3 and
    // 4. A cut without points repeats the previous end.
    std::vector<int> ends;
    std::vector<CommonTypes::PointI> points;
    std::vector<CommonTypes::RectI> strips;
    ends.reserve(record->cuts.size());
    strips.reserve(record->cuts.size());
    for (const auto& c : record->cuts) {
        strips.push_back({c.RectOverlap.left, c.RectOverlap.top, c.RectOverlap.right, c.RectOverlap.bottom});
        for (const auto& pt : c.polyPoints)
            points.push_back({pt.x, pt.y});
        ends.push_back(int(points.size()));
    }
    p.cuts.Create(ends, points, strips.data(), p.otherParams.m_compensation);
    // Bounded by both counts, in case Create yields a different number of cuts than the record
    // holds. The stored vectors, move kind and rectangle are set after Create so that they replace
    // whatever it worked out from the points.
    for (int i = 0; i < p.cuts.Count() && size_t(i) < record->cuts.size(); ++i) {
        const auto& c = record->cuts[size_t(i)];
        CCut& cut = p.cuts.Cut(i);
        cut.SetVectors(c.vxTang, c.vyTang, c.vxPerp, c.vyPerp);
        cut.SetMoveKind(CCut::Size(c.CutSize));
        // The stored rectangle is the strip already grown by the margin; growing it
        // again on every reading would widen it with each save.
        cut.SetLimitRect(strips[size_t(i)]);
    }
    // Set last, so the splitter counts as active only once its hoops and cuts are all in place.
    p.splitActive = true;
}

} // namespace Modify
