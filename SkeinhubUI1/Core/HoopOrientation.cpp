/*
 * Turns a hoop and its designs by a quarter for VP3, and splits designs over the fields of a
 * multipart hoop. AdjustHoopAndDesignsForVp3Orientation takes its rule as a function pointer and
 * makes its decisions before it changes anything, so a false result leaves hoop and designs as
 * they were. SplitDesignIfMultipartHoop likewise collects its results apart and hands them over
 * only on success. Both recognise hoop types through IsHoopTypeOneOf, and the orientation entry
 * that the first sets to 0 is the one the second reads to lay out the overlap area.
 */
#include "SkeinhubUI1/Core/HoopOrientation.h"

#include "Databases/HoopCatalogue.h"
#include "Databases/HoopTypes.h"
#include "Fundamentals/TextEncodings.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "StitchAlgorithms/DesignCutter/SplitDesignIntoTwo.h"
#include "StitchFormatsExport/EmbellishmentAttachment.h"
#include "StitchFormatsExport/ExportProcessing.h"
#include "StitchList/SimpleDesign.h"

#include <cmath>
#include <iterator>

namespace QorSoftware::ObjC {

// Has the same signature as the older rule, so either can be passed as needsRotation. A null hoop
// asks for no turn.
bool HoopNeedsRotationForVp3Orientation_New(const QORHoopIdentifier* hoop)
{
    return hoop != nullptr && !hoop->isNatural();
}

bool HoopNeedsRotationForVp3Orientation_Old(const QORHoopIdentifier* hoop)
{
    return hoop != nullptr && IsHoopTypeOneOf(hoop, {std::wstring(kMultipartHoopType)}) != 0 && !hoop->isNatural();
}

bool AdjustHoopAndDesignsForVp3Orientation(QORHoopIdentifier& hoop,
                                           const std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>>& designs,
                                           bool (*needsRotation)(const QORHoopIdentifier*), bool checkDesigns)
{
    if (!needsRotation || !needsRotation(&hoop))
        return false;
    // The large multi-position hoops always turn: their designs are laid over the turn.
    const bool check = checkDesigns && IsHoopTypeOneOf(&hoop, std::begin(Hoops::kMultiPositionHoopTypes),
                                                       std::end(Hoops::kMultiPositionHoopTypes)) == 0;
    const QorPlatform::Graphics::SizeF size = hoop.hoopSize();
    const double w = size.width, h = size.height;
    const bool userSized = hoop.hoopId() == Hoops::kEnterSizeHoopId;
    if (check) {
        // An empty list, null entries and designs without stitches leave this false, and the list
        // then counts as empty whatever the bounds say.
        bool anyStitch = false;
        for (const auto& design : designs)
            anyStitch = anyStitch || (design && design->GetStitchCount() > 0);
        const CommonTypes::RectI b = Qh4::GetBounds(designs, Qh4::EGetBounds::Stitches);
        const bool empty = !anyStitch || b.right < b.left || b.bottom < b.top;
        // The bounds are compared with half sides around the origin, and the sides are exchanged
        // because the hoop is tried turned: with w 360 and h 200, x must lie within -100 to 100
        // and y within -180 to 180. A design outside that skips the inner tests and is turned.
        const bool fitsTurned = empty || (b.left >= -h / 2 && b.top >= -w / 2 && b.right <= h / 2 && b.bottom <= w / 2);
        if (fitsTurned) {
            if (empty)
                return false;
            const CommonTypes::SizeI whole{int32_t(std::lround(w)), int32_t(std::lround(h))};
            const bool upright = hoop.isNatural() || userSized;
            if (!Export::DesignNeedsRotationForEmbellishmentAttachment(b, upright, whole, designs))
                return false;
        }
    }
    if (userSized) {
        // Both sides are read before either is written, otherwise the second write would store the
        // value just set.
        const auto width = hoop.dictionaryValueForKey(kHoopWidthKey);
        const auto height = hoop.dictionaryValueForKey(kHoopHeightKey);
        if (!width.IsNil() && !height.IsNil()) {
            hoop.setDictionaryValue(height, kHoopWidthKey);
            hoop.setDictionaryValue(width, kHoopHeightKey);
        }
    } else {
        hoop.setDictionaryValue(QorPlatform::Foundation::Value(int64_t(0)), kHoopOrientationKey);
    }
    QorSoftware::Maths::AffineTransform turn;
    turn.m0 = kVp3QuarterTurn[0];
    turn.m1 = kVp3QuarterTurn[1];
    turn.m2 = kVp3QuarterTurn[2];
    turn.m3 = kVp3QuarterTurn[3];
    for (const auto& design : designs)
        if (design)
            QorSoftware::Qh4::StitchAlgorithms::Transform(*design, turn);
    return true;
}

unsigned IsHoopTypeOneOf(const QORHoopIdentifier* hoop, const std::vector<std::wstring>& types)
{
    if (hoop == nullptr)
        return 0;
    const auto type = hoop->dictionaryValueForKey(kHoopTypeKey);
    const std::string* text = type.String();
    if (text == nullptr)
        return 0;
    // The stored type is narrow text and the names are wide, so it is widened first. The match is
    // exact: for the names A, B, B a hoop of type B gives 2.
    const std::wstring wide = Utf8ToUtf16(*text);
    for (std::size_t i = 0; i < types.size(); ++i)
        if (types[i] == wide)
            return unsigned(i + 1);
    return 0;
}

bool SplitDesignIfMultipartHoop(const std::vector<const IDesign*>& designs, std::vector<std::unique_ptr<IDesign>>& out,
                                const QORHoopIdentifier* hoop, int method, int tolerance, int compensation,
                                bool addAlignment)
{
    // This also covers a null hoop, for which the answer is 0, so the pointer can be used below.
    if (IsHoopTypeOneOf(hoop, {std::wstring(kMultipartHoopType)}) == 0)
        return false;
    const std::string id = hoop->hoopId();
    const QORHoopIdentifier::IDatabase* catalogue = hoop->database();
    if (id.empty() || catalogue == nullptr)
        return false;
    const auto hoops = catalogue->GetHoops({id});
    if (hoops.empty() || hoops.front().overlapAreas.empty())
        return false;
    CommonTypes::RectI area = hoops.front().overlapAreas.front();
    // A turned hoop has its area's x and y exchanged: left -100, top -20, right 100, bottom 20
    // becomes -20, -100, 20, 100.
    if (hoop->dictionaryValueForKey(kHoopOrientationKey).AsInteger() != 0)
        area = CommonTypes::RectI{area.top, area.left, area.bottom, area.right};

    std::vector<std::unique_ptr<IDesign>> made;
    bool split = false;
    for (const IDesign* design : designs) {
        if (design == nullptr)
            continue;
        auto first = std::make_unique<CSimpleDesign>();
        auto second = std::make_unique<CSimpleDesign>();
        // Both parts go in side by side, so the order of the designs is kept: three designs with
        // the middle one split give four entries.
        if (StitchAlgorithms::SplitDesignIntoTwo(*design, area, method, tolerance, compensation, *first, *second)) {
            made.push_back(std::move(first));
            made.push_back(std::move(second));
            split = true;
        } else {
            made.push_back(design->Clone());
        }
    }
    if (!split && !(addAlignment && made.size() >= 2))
        return false; // the clones go with `made`
    // At least two entries exist here, since a split adds two, so no entry is both first and last.
    if (addAlignment)
        for (std::size_t i = 0; i < made.size(); ++i)
            StitchFormats::AddAlignmentForTurnableHoopDesign(*made[i], i == 0, i + 1 == made.size());
    for (auto& design : made)
        out.push_back(std::move(design));
    return true;
}

} // namespace QorSoftware::ObjC
