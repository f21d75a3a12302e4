#include "SkeinhubUI1/Core/HoopOrientation.h"

#include "Fundamentals/TextEncodings.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "StitchAlgorithms/DesignCutter/SplitDesignIntoTwo.h"
#include "StitchFormatsExport/ExportProcessing.h"
#include "StitchList/SimpleDesign.h"

namespace QorSoftware::ObjC {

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
                                           bool (*needsRotation)(const QORHoopIdentifier*), bool allowed)
{
    if (!allowed || !needsRotation || !needsRotation(&hoop))
        return false;
    // The stored sides are kept: the orientation alone decides which is the width.
    hoop.setDictionaryValue(QorPlatform::Foundation::Value(int64_t(hoop.isNatural() ? 1 : 0)), kHoopOrientationKey);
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
    if (hoop->dictionaryValueForKey(kHoopOrientationKey).AsInteger() != 0)
        area = CommonTypes::RectI{area.top, area.left, area.bottom, area.right};

    std::vector<std::unique_ptr<IDesign>> made;
    bool split = false;
    for (const IDesign* design : designs) {
        if (design == nullptr)
            continue;
        auto first = std::make_unique<CSimpleDesign>();
        auto second = std::make_unique<CSimpleDesign>();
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
    if (addAlignment)
        for (std::size_t i = 0; i < made.size(); ++i)
            StitchFormats::AddAlignmentForTurnableHoopDesign(*made[i], i == 0, i + 1 == made.size());
    for (auto& design : made)
        out.push_back(std::move(design));
    return true;
}

} // namespace QorSoftware::ObjC
