#pragma once
// What the tests of the document's creating commands share: a stand-in appliqué drawing,
// lettering settings in the test font and the designs of a list in sewing order.
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "EmbroideryEditing/tests/support/LetteringFonts.h"
#include "Fundamentals/TextEncodings.h"
#include "Qh4/Emb/AppliqueData.h"
#include "StitchCreation/tests/NullAppliqueDrawing.h"

#include <memory>
#include <string>
#include <vector>

namespace QorTest {

// A quick-appliqué stitch at the outline's first point.
class QuickAppliqueDrawing : public QorSoftware::StitchCreation::Testing::NullAppliqueDrawing {
public:
    void SetOutlinePointsCorners(const QorSoftware::CommonTypes::PointI* p, const int32_t*, size_t) override
    {
        first = p[0];
    }
    QorSoftware::optional<QorSoftware::Qh4::CEmbStitch> CreateAppliqueStitch(
        float, float, QorSoftware::Maths::ReduceControlPointsPrecision) override
    {
        using namespace QorSoftware;
        Qh4::CEmbStitch s(first, Qh4::EmbStitchType::Applique, true, true);
        auto data = std::make_unique<Qh4::AppliqueData>();
        data->type = Qh4::AppliqueType::QuickApplique;
        s.stitchData = std::move(data);
        return s;
    }
    QorSoftware::CommonTypes::PointI first;
};

// The text in the test font, 10 mm high, without an envelope.
inline QorSoftware::EmbroideryEditing::LetteringProperties TestLetters(std::wstring text)
{
    QorSoftware::EmbroideryEditing::LetteringProperties p;
    p.fontUUID = QorSoftware::Utf8ToUtf16(LetteringFonts::kFontUUID);
    p.letters = std::move(text);
    p.letterSize = 100;
    p.width = p.height = 100;
    p.envelope = {0, false, 0};
    return p;
}

inline std::vector<std::shared_ptr<QorSoftware::EmbroideryEditing::IBaseElement>> Leaves(
    QorSoftware::EmbroideryEditing::CDesignElementList& list)
{
    std::vector<std::shared_ptr<QorSoftware::EmbroideryEditing::IBaseElement>> leaves;
    list.EnumerateLeafNodes([&](std::shared_ptr<QorSoftware::EmbroideryEditing::IBaseElement> leaf) {
        leaves.push_back(leaf);
        return true;
    });
    return leaves;
}

} // namespace QorTest
