#include "EmbroideryEditing/DesignElements/VodFileBytes.h"

#include "CanFileManager/ShapeListTransform.h"
#include "EmbroideryEditing/DesignElements/VodElementBase.h"
#include "Fundamentals/ArchiverStream.h"
#include "Fundamentals/Base64.h"
#include "Maths/AffineTransformOps.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <cmath>
#include <exception>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::RectI;
using Maths::AffineTransform;
using ShapeListObjects::CShapeList;

namespace {

// Below the float resolution near 1: every factor but exactly 1 is applied.
constexpr double kUnitScaleTolerance = 1e-10;

// 197 bytes: header (hoop "UniLarge3" 2600 x 2000, two empty text fields), an empty
// drawing block and a shape list of one colour object in the default thread.
constexpr char kEmptyVodBase64[] = R"(
JUNBTgEAAwAAAAEAAQBLAAAAAgAAAAEBAQAjAAAACQAAAFVuaUxhcmdlMwAoCgAA0A
cAAAkAAAB1bml2ZXJzYWwCAQEAFAAAAAIAAAAAAAAAAAAAAAEAAAAAAAAABAABAAkA
AAABAQAACQAAAAACAAIATwAAAAEAAAAAAAkAAwBBAAAAAAB0aHJkAAAAADMAAAAWAF
JvYmlzb24tQW50b24gUmF5b24gNDAEADI1MjcMAFNvbGRpZXIgQmx1ZQgoAEOxAAA=
)";

void Transform(CShapeList& list, const AffineTransform& m)
{
    const float matrix[6] = {m.m0, m.m2, m.m4, m.m1, m.m3, m.m5};
    ShapeListObjects::Helpers::TransformPointsByMatrix(list, matrix);
}

} // namespace

optional<std::vector<uint8_t>> ExtractTransformedVodFileBytesFromVodElement(const CVodElementBase& element,
                                                                            const ShapeListObjects::HoopInfo& hoop)
{
    const std::shared_ptr<const std::vector<uint8_t>> bytes = element.VodFileBytes();
    if (!bytes)
        return {};
    const CVodElementBase::GeneralState state = element.State();

    // The digitizer reads the bytes back with both mirror flags clear, so a mirror
    // travels in the points: about the bounds of the scaled stitches, as the element
    // shows it.
    optional<RectI> mirrorBounds;
    if (state.flipLeftRight || state.flipTopBottom) {
        const auto shown = element.GetCachedDesignConst();
        if (!shown || shown->GetStitchCount() == 0)
            return {};
        mirrorBounds = Qh4::GetBounds(*shown, Qh4::EGetBounds::Stitches);
    }

    const std::function<void(CShapeList&)> alter = [&](CShapeList& list) {
        UpdateThreads(list, state.threadReplacements);
        const AffineTransform& s = state.scaleTransform;
        if (std::fabs(double(s.m0) - 1.0) > kUnitScaleTolerance || std::fabs(double(s.m3) - 1.0) > kUnitScaleTolerance)
            Transform(list, AffineTransform{s.m0, 0, 0, s.m3, 0, 0});
        if (mirrorBounds) {
            const RectI& b = *mirrorBounds;
            AffineTransform mirror;
            if (state.flipLeftRight) {
                mirror.m0 = -1.0f;
                mirror.m4 = float(int64_t(b.left) + b.right);
            }
            if (state.flipTopBottom) {
                mirror.m3 = -1.0f;
                mirror.m5 = float(int64_t(b.top) + b.bottom);
            }
            Transform(list, mirror);
        }
        Transform(list, Maths::Concat(state.translationTransform, state.rotationTransform));
    };

    ShapeListObjects::RoundTripLoadSaveOptions options;
    options.alterList = &alter;
    options.texts = ShapeListObjects::TextFieldMap{{ShapeListObjects::NotesText, state.notes},
                                                   {ShapeListObjects::SettingsText, state.settings}};
    options.hoop = hoop;
    auto output = std::make_shared<Archivers::MemoryStreamRW>();
    try {
        Archivers::BufferStreamRO input(bytes->data(), bytes->size());
        if (!ShapeListObjects::RoundTripLoadSave(
                input, [&output]() -> std::shared_ptr<IArchiverStream> { return output; },
                ShapeListObjects::SchemaWriteVersion::Current, options))
            return {};
        output->Flush();
    } catch (const std::exception&) {
        // A block longer than its chunk, or a write the stream refused.
        return {};
    }
    return output->GetBytes();
}

std::vector<uint8_t> VodFileBytesForEmbroideryCreateInDigitizing()
{
    return Data::base64_decode(kEmptyVodBase64);
}

} // namespace QorSoftware::EmbroideryEditing
