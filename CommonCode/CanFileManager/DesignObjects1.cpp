#include "CanFileManager/DesignObjects1.h"

#include "CanFileManager/ArchiverStreamAdapter.h"
#include "CanFileManager/ColourDataArchive.h"
#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "CanFileManager/DesignObjectsFactory.h"
#include "CanFileManager/DesignObjectsLineType.h"
#include "CanFileManager/ObjectHelpers.h"
#include "CanFileManager/PointRecords.h"
#include "CanFileManager/StitchManager.h"
#include "CanFileManager/StringArchive.h"
#include "CanFileManager/ThreadColourLookup.h"
#include "CanFileManager/do/adjusted_schemas.h"
#include "Localization/ILocalization.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/ColourDataConversion.h"
#include "Qh4/Emb/EmbThreadChunk.h"

#include <algorithm>

namespace ShapeListObjects {

using Private::GroupAsked;
using Private::SameType;
using Private::Scaled;
using Private::StitchFrame;
using QorSoftware::CBaseArchiver;
using QorSoftware::Maths::RoundHalfAwayFromZero;
using QorSoftware::Qh4::CEmbThread;
using QorSoftware::Qh4::EmbStitchType;

namespace {

[[noreturn]] void Refuse() { throw CBaseArchiver::BadSchema{}; }

} // namespace

template <ObjectTypes N, unsigned V>
QorSoftware::optional<unsigned> SimpleObjectT<N, V>::AdjustedWriteSchema(SchemaTriple schema) const
{
    return AdjustedWriteSchemaFor(N, schema.version);
}

template <ObjectTypes N, unsigned V>
void TwoPointObjectT<N, V>::EnumPointData(const MyObject::EnumCallback& callback, const char* group,
                                          const EnumPointParameters&)
{
    if (!GroupAsked(group, "outline"))
        return;
    PointI copy[2] = {start, end};
    int32_t types[2] = {1, 1};
    EnumData d;
    d.points = copy;
    d.intTypes = types;
    d.count = 2;
    d.type = EnumData::Type::OpenLine;
    d.flags = EnumData::kFlagGeometry;
    if (callback("outline", d, this)) {
        start = copy[0];
        end = copy[1];
        this->SetDirty(true);
    }
}

template <ObjectTypes N, unsigned V>
void TwoPointObjectT<N, V>::SetPoint(const StrPointIx& path, const PointI* p, const CurvePointType&,
                                     const EnumPointParameters&)
{
    const std::string& s = path.str();
    if (!p || s.rfind("outline.", 0) != 0)
        return;
    if (s.size() > 8 && s[8] == '0')
        start = *p;
    else
        end = *p;
    this->SetDirty(true);
}

template <ObjectTypes N, unsigned V>
const PointI* TwoPointObjectT<N, V>::GetFirstPoint(std::string* path) const
{
    return Helpers::GetOnePoint(start, path, "outline.0");
}

template <ObjectTypes N, unsigned V>
const PointI* TwoPointObjectT<N, V>::GetLastPoint(std::string* path) const
{
    return Helpers::GetOnePoint(end, path, "outline.1");
}

template <ObjectTypes N, unsigned V>
void OnePointObjectT<N, V>::EnumPointData(const MyObject::EnumCallback& callback, const char* group,
                                          const EnumPointParameters&)
{
    if (!GroupAsked(group, "single"))
        return;
    EnumData d;
    d.points = &point;
    d.count = 1;
    d.type = EnumData::Type::SeparatePoints;
    d.flags = EnumData::kFlagGeometry;
    if (callback("single", d, this))
        this->SetDirty(true);
}

template <ObjectTypes N, unsigned V>
void OnePointObjectT<N, V>::SetPoint(const StrPointIx& path, const PointI* p, const CurvePointType&,
                                     const EnumPointParameters&)
{
    if (!p || (path.str() != "single" && path.str() != "single.0"))
        return;
    point = *p;
    this->SetDirty(true);
}

template <ObjectTypes N, unsigned V>
const PointI* OnePointObjectT<N, V>::GetFirstPoint(std::string* path) const
{
    return Helpers::GetOnePoint(point, path, "single.0");
}

template <ObjectTypes N, unsigned V>
const PointI* OnePointObjectT<N, V>::GetLastPoint(std::string* path) const
{
    return Helpers::GetOnePoint(point, path, "single.0");
}

// SNormalStitch

SNormalStitch::SNormalStitch(PointI from, PointI to, int32_t length)
{
    start = from;
    end = to;
    stitchLength = length;
}

void SNormalStitch::SetDefaults(uint32_t length)
{
    stitchLength = length == kUseDefaultValue ? kDefaultLength : int32_t(length);
}

std::unique_ptr<MyObject> SNormalStitch::Create() const { return std::make_unique<SNormalStitch>(); }

void SNormalStitch::CopyProperties(const MyObject* other)
{
    if (const auto* o = SameType<SNormalStitch>(other, ObjectName()))
        stitchLength = o->stitchLength;
}

std::unique_ptr<MyObject> SNormalStitch::ConvertObject(unsigned target, unsigned) const
{
    if (target == unsigned(ObjectTypes::JumpStitch))
        return std::make_unique<SJumpStitch>(start, end);
    return nullptr;
}

std::unique_ptr<MyObject> SNormalStitch::Clone() const
{
    return std::make_unique<SNormalStitch>(start, end, stitchLength);
}

void SNormalStitch::Serialize(CBaseArchiver& ar, SchemaTriple schema)
{
    if (ar.IsStoring()) {
        ar << stitchLength;
        WritePoint(ar, start);
        WritePoint(ar, end);
        return;
    }
    if (schema.readSchema != 2)
        Refuse();
    ar.ReadT(stitchLength, true);
    start = ReadPoint(ar);
    end = ReadPoint(ar);
    SetDirty(true);
}

void SNormalStitch::WriteKeyValue(IKeyValueTreeWriter& writer) const
{
    AutoKVTScope scope(writer, "SNormalStitch");
    writer.WriteKeyValue("stitchLength", ToString(stitchLength));
    WriteSelfPointData(writer, "pointData", *this, StandardSelfPointFilter);
}

void SNormalStitch::CreateStitches(ICreateStitchesContext& ctx) const
{
    StitchFrame(*this, ctx, [&] {
        CStitchManager::EnsureNeedleDown(ctx, Scaled(ctx, start), EIsFirstStitch::Yes);
        CStitchManager::StitchOutPut(ctx, Scaled(ctx, end), EmbStitchType::Stitch, EmbStitchType::Stitch,
                                     stitchLength == 0 ? 1048576.0 : double(stitchLength));
    });
}

// SJumpStitch

SJumpStitch::SJumpStitch(PointI from, PointI to)
{
    start = from;
    end = to;
}

std::unique_ptr<MyObject> SJumpStitch::Create() const { return std::make_unique<SJumpStitch>(); }

std::unique_ptr<MyObject> SJumpStitch::ConvertObject(unsigned target, unsigned) const
{
    // A converted jump gets length 80, not the single stitch's default.
    if (target == unsigned(ObjectTypes::NormalStitch))
        return std::make_unique<SNormalStitch>(start, end, 80);
    return nullptr;
}

std::unique_ptr<MyObject> SJumpStitch::Clone() const { return std::make_unique<SJumpStitch>(start, end); }

void SJumpStitch::Serialize(CBaseArchiver& ar, SchemaTriple schema)
{
    if (ar.IsStoring()) {
        WritePoint(ar, start);
        WritePoint(ar, end);
        return;
    }
    if (schema.readSchema != 0)
        Refuse();
    start = ReadPoint(ar);
    end = ReadPoint(ar);
    SetDirty(true);
}

void SJumpStitch::WriteKeyValue(IKeyValueTreeWriter& writer) const
{
    AutoKVTScope scope(writer, "SJumpStitch");
    WriteSelfPointData(writer, "pointData", *this, StandardSelfPointFilter);
}

void SJumpStitch::CreateStitches(ICreateStitchesContext& ctx) const
{
    StitchFrame(*this, ctx, [] {});
}

// SStopStitch

void SStopStitch::SetStopText(EStopText which)
{
    int id = -1;
    switch (which) {
    case EStopText::Text0: id = 1; break;
    case EStopText::Text1: id = 0; break;
    case EStopText::Text2: id = 3; break;
    case EStopText::Text3: id = 2; break;
    default: return;
    }
    if (const auto localization = QorSoftware::Localization::MakeDefaultOSLocalization())
        stopText = localization->GetLocalizedString(QorSoftware::Localization::StringID(id));
}

std::unique_ptr<MyObject> SStopStitch::Create() const { return std::make_unique<SStopStitch>(); }

void SStopStitch::CopyProperties(const MyObject* other)
{
    if (const auto* o = SameType<SStopStitch>(other, ObjectName()))
        stopText = o->stopText;
}

std::unique_ptr<MyObject> SStopStitch::Clone() const
{
    auto c = std::make_unique<SStopStitch>(point);
    c->stopText = stopText;
    return c;
}

void SStopStitch::Serialize(CBaseArchiver& ar, SchemaTriple schema)
{
    if (ar.IsStoring()) {
        WritePoint(ar, point);
        if (schema.writeSchema >= 2) {
            QorSoftware::WriteStdStringAsCountAndBytes16(ar, stopText);
        }
        return;
    }
    if (schema.readSchema != 1 && schema.readSchema != 2)
        Refuse();
    point = ReadPoint(ar);
    stopText.clear();
    if (schema.readSchema == 2)
        stopText = QorSoftware::ReadStdStringAsCountAndBytes16(ar, true);
    SetDirty(true);
}

void SStopStitch::WriteKeyValue(IKeyValueTreeWriter& writer) const
{
    AutoKVTScope scope(writer, "SStopStitch");
    WriteSelfPointData(writer, "pointData", *this, StandardSelfPointFilter);
    if (!stopText.empty())
        writer.WriteKeyValue("stopText", stopText);
}

void SStopStitch::CreateStitches(ICreateStitchesContext& ctx) const
{
    StitchFrame(*this, ctx, [&] { CStitchManager::StopOutPut(ctx, stopText); });
}

// SColourStitch

SColourStitch::SColourStitch(PointI at) : SColourStitch() { point = at; }

SColourStitch::SColourStitch(PointI at, const QorSoftware::ColourData& colour) : SColourStitch(at)
{
    *m_thread = QorSoftware::Qh4::ConvertColourDataToEmbThread(colour);
}

SColourStitch::SColourStitch(PointI at, const CEmbThread& thread) : SColourStitch(at) { *m_thread = thread; }

void SColourStitch::SetDefaults()
{
    m_thread = std::make_unique<CEmbThread>(QorSoftware::LookupThreadZorw(QorSoftware::ELookupThread::DefaultObject));
}

void SColourStitch::SetColourData(const QorSoftware::ColourData& colour)
{
    *m_thread = QorSoftware::Qh4::ConvertColourDataToEmbThread(colour);
    SetDirty(true);
}

QorSoftware::ColourData SColourStitch::GetColourData() const
{
    return QorSoftware::Qh4::ConvertEmbThreadToColourData(*m_thread);
}

std::unique_ptr<MyObject> SColourStitch::Create() const { return std::make_unique<SColourStitch>(); }

void SColourStitch::CopyProperties(const MyObject* other)
{
    if (const auto* o = SameType<SColourStitch>(other, ObjectName())) {
        *m_thread = *o->m_thread;
        SetDirty(true);
    }
}

std::unique_ptr<MyObject> SColourStitch::Clone() const { return std::make_unique<SColourStitch>(point, *m_thread); }

void SColourStitch::Serialize(CBaseArchiver& ar, SchemaTriple schema)
{
    if (ar.IsStoring()) {
        WritePoint(ar, point);
        if (schema.writeSchema == 2) {
            QorSoftware::Write(ar, GetColourData());
        } else {
            Private::ArchiverAsStream stream(ar);
            QorSoftware::Qh4::SerializeWriteAsChunk(*m_thread, stream);
        }
        return;
    }
    if (schema.readSchema != 2 && schema.readSchema != 3)
        Refuse();
    point = ReadPoint(ar);
    if (schema.readSchema == 2) {
        QorSoftware::ColourData colour;
        QorSoftware::Read(ar, colour);
        *m_thread = QorSoftware::Qh4::ConvertColourDataToEmbThread(colour);
    } else {
        Private::ArchiverAsStream stream(ar);
        QorSoftware::Qh4::SerializeReadAsChunk(*m_thread, stream);
    }
    SetDirty(true);
}

void SColourStitch::WriteKeyValue(IKeyValueTreeWriter& writer) const
{
    AutoKVTScope scope(writer, "SColourStitch");
    WriteEmbThread(writer, "colourData", *m_thread);
    WriteSelfPointData(writer, "pointData", *this, StandardSelfPointFilter);
}

void SColourStitch::CreateStitches(ICreateStitchesContext& ctx) const
{
    StitchFrame(*this, ctx, [&] {
        ctx.ResetStitchManagerContext();
        CStitchManager::ColourOutPut(ctx, *m_thread, Scaled(ctx, point));
    });
}

// STieStitch

STieStitch::STieStitch(PointI at, uint32_t type)
{
    point = at;
    SetDefaults(type);
}

void STieStitch::SetDefaults(uint32_t type) { tieType = type == kUseDefaultValue ? 0 : type; }

std::unique_ptr<MyObject> STieStitch::Create() const { return std::make_unique<STieStitch>(); }

void STieStitch::CopyProperties(const MyObject* other)
{
    if (const auto* o = SameType<STieStitch>(other, ObjectName()))
        tieType = o->tieType;
}

std::unique_ptr<MyObject> STieStitch::Clone() const { return std::make_unique<STieStitch>(point, tieType); }

void STieStitch::Serialize(CBaseArchiver& ar, SchemaTriple schema)
{
    if (ar.IsStoring()) {
        ar << tieType;
        WritePoint(ar, point);
        return;
    }
    if (schema.readSchema != 0)
        Refuse();
    ar.ReadT(tieType, true);
    point = ReadPoint(ar);
    SetDirty(true);
}

void STieStitch::WriteKeyValue(IKeyValueTreeWriter& writer) const
{
    AutoKVTScope scope(writer, "STieStitch");
    WriteSelfPointData(writer, "pointData", *this, StandardSelfPointFilter);
}

void STieStitch::CreateStitches(ICreateStitchesContext& ctx) const
{
    StitchFrame(*this, ctx, [&] { CStitchManager::TieStitch(ctx, int32_t(tieType), nullptr); });
}

// SAlignment

std::string SAlignment::ToString(AlignmentType type)
{
    static const char* const kNames[] = {"eCross", "eTopLeft", "eTopRight", "eBottomLeft", "eBottomRight", "ePoint"};
    const auto i = size_t(type);
    return i < 6 ? kNames[i] : "???";
}

SAlignment::SAlignment(PointI at, uint32_t type)
{
    point = at;
    SetDefaults(type);
}

void SAlignment::SetDefaults(uint32_t type)
{
    alignmentType = type == kUseDefaultValue ? AlignmentType::eCross : AlignmentType(uint8_t(type));
}

std::unique_ptr<MyObject> SAlignment::Create() const { return std::make_unique<SAlignment>(); }

void SAlignment::CopyProperties(const MyObject* other)
{
    if (const auto* o = SameType<SAlignment>(other, ObjectName()))
        alignmentType = o->alignmentType;
}

std::unique_ptr<MyObject> SAlignment::Clone() const
{
    return std::make_unique<SAlignment>(point, uint32_t(alignmentType));
}

void SAlignment::Serialize(CBaseArchiver& ar, SchemaTriple schema)
{
    if (ar.IsStoring()) {
        if (schema.writeSchema == 0) {
            const uint32_t t = uint8_t(alignmentType) >= 5 ? 0 : uint8_t(alignmentType);
            ar << t;
        } else {
            ar << uint8_t(alignmentType);
        }
        WritePoint(ar, point);
        return;
    }
    if (schema.readSchema == 1) {
        uint8_t t = 0;
        ar.ReadT(t, true);
        alignmentType = AlignmentType(t);
    } else if (schema.readSchema == 0) {
        uint32_t t = 0;
        ar.ReadT(t, true);
        alignmentType = AlignmentType(uint8_t(t));
    } else {
        Refuse();
    }
    point = ReadPoint(ar);
    SetDirty(true);
}

void SAlignment::WriteKeyValue(IKeyValueTreeWriter& writer) const
{
    AutoKVTScope scope(writer, "SAlignment");
    WriteSelfPointData(writer, "pointData", *this, StandardSelfPointFilter);
    writer.WriteKeyValue("type", ToString(alignmentType));
}

void SAlignment::CreateStitches(ICreateStitchesContext& ctx) const
{
    StitchFrame(*this, ctx, [&] {
        CStitchManager::EnsureNeedleDown(ctx, Scaled(ctx, point), EIsFirstStitch::Yes);
        CStitchManager::AlignmentStitch(ctx, int32_t(uint8_t(alignmentType)));
    });
}

} // namespace ShapeListObjects
