// Damaged VOD files, each replayed through Load: every one ends in a status, allocates
// no more than its bytes can account for, and one that loads completely saves to the
// same bytes. QOR_VOD_SEED_DIR=<folder> writes the small cases there as fuzz seeds.
#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "CanFileManager/DesignObjects.h"
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsFactory.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/DesignObjectsSatinLike.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/GroupObject.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/MyObjectRW.h"
#include "CanFileManager/ShapeListIO.h"
#include "CanFileManager/tests/VodCorpus.h"
#include "Qh4/IO/BaseArchiver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <new>
#include <set>
#include <stdexcept>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator interface; g++ ships no header for it.
extern "C" {
size_t __sanitizer_get_allocated_size(const volatile void* p);
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                              void (*free_hook)(const volatile void*));
}
#else
#include <malloc.h>
#endif

using namespace ShapeListObjects;
using namespace VodCorpus;
using QorSoftware::optional;
using QorSoftware::Archivers::BufferStreamRO;
using QorSoftware::Archivers::MemoryStreamRW;

// ---- allocation bound
//
// The bytes held on this thread while a watch is open, at their highest. Under the
// address sanitizer its allocator reports through hooks (a replaced operator new would
// bypass its checks); elsewhere operator new is replaced.
namespace {

struct AllocationWatch {
    int64_t live = 0;
    int64_t peak = 0;
    thread_local static AllocationWatch* current;
    AllocationWatch() { current = this; }
    ~AllocationWatch() { current = nullptr; }
    AllocationWatch(const AllocationWatch&) = delete;
    AllocationWatch& operator=(const AllocationWatch&) = delete;
};
thread_local AllocationWatch* AllocationWatch::current = nullptr;

void Allocated(size_t n)
{
    if (AllocationWatch* w = AllocationWatch::current) {
        w->live += int64_t(n);
        w->peak = std::max(w->peak, w->live);
    }
}

void Freed(size_t n)
{
    if (AllocationWatch* w = AllocationWatch::current)
        w->live -= int64_t(n);
}

#if defined(__SANITIZE_ADDRESS__)
void MallocHook(const volatile void*, size_t size) { Allocated(size); }
void FreeHook(const volatile void* p)
{
    if (p != nullptr && AllocationWatch::current != nullptr)
        Freed(__sanitizer_get_allocated_size(p));
}
const bool kHooksInstalled = __sanitizer_install_malloc_and_free_hooks(MallocHook, FreeHook) != 0;
#endif

} // namespace

#if !defined(__SANITIZE_ADDRESS__)
void* operator new(size_t n)
{
    void* p = std::malloc(n != 0 ? n : 1);
    if (p == nullptr)
        throw std::bad_alloc();
    Allocated(malloc_usable_size(p));
    return p;
}
void operator delete(void* p) noexcept
{
    if (p != nullptr)
        Freed(malloc_usable_size(p));
    std::free(p);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }
#endif

namespace {

// Objects may be larger in memory than in the file (an empty record is 8 bytes, an
// area several hundred), so the bound is a multiple of the file and a fixed allowance.
constexpr int64_t kAllowance = 1 << 20;
constexpr int64_t kBytesPerFileByte = 64;

int64_t AllocationBound(size_t fileSize) { return kAllowance + kBytesPerFileByte * int64_t(fileSize); }

// ---- designs

constexpr uint16_t kHeaderChunk = 1, kListChunk = 2, kPictureChunk = 3, kDrawingChunk = 4, kExtraChunk = 5;
constexpr size_t kPictureHead = 6 * 4 + 2 + 4; // transform, format, byte count

struct VodParts {
    HoopInfo hoop{"hoop 100x100", 1, 1000, 1000, "hint"};
    TextFieldMap texts{{NotesText, "notes"}, {SettingsText, "settings"}};
    optional<ImageSaveData> picture;
    Bytes drawing;
    optional<Bytes> extra;
};

VodParts AllParts()
{
    VodParts parts;
    ImageSaveData picture;
    picture.transform = {2.0f, 0.0f, 0.5f, 2.0f, -10.0f, 20.0f};
    picture.png = {0x89, 'P', 'N', 'G', 1, 2, 3};
    parts.picture = picture;
    parts.drawing = {9, 8, 7, 6};
    parts.extra = Bytes{4, 5, 6};
    return parts;
}

Bytes SaveBytes(const CShapeList& list, const VodParts& parts, SchemaWriteVersion version)
{
    MemoryStreamRW out;
    Save(list, out, parts.hoop, parts.texts, parts.picture ? &*parts.picture : nullptr, parts.drawing, parts.extra,
         version);
    return out.GetBytes();
}

const PointI kSquare[] = {{0, 0}, {400, 0}, {400, 300}, {0, 300}};
const PointI kTriangle[] = {{100, 100}, {200, 100}, {150, 200}};
const ECurvePointType kCorners[] = {ECurvePointType::CornerPoint, ECurvePointType::CornerPoint,
                                    ECurvePointType::CornerPoint, ECurvePointType::CornerPoint};

// A fill with a hole and multi-density markers; its base density is a pattern that
// finds the markers in the record.
constexpr int32_t kMarkedBaseDensity = 0x2345;

std::unique_ptr<SFillStitch> FillWithHoleAndMarkers()
{
    auto fill = std::make_unique<SFillStitch>(kSquare, PointTypeView(kCorners), 4);
    EXPECT_TRUE(fill->AddHole(kTriangle, PointTypeView(kCorners), 3, MyObjectWithHoles::VerifyLevel::None));
    const int32_t densities[] = {kMarkedBaseDensity, kMarkedBaseDensity * 2, kMarkedBaseDensity * 3};
    fill->SetMultiDensity(densities, 3);
    return fill;
}

std::unique_ptr<SSatinArea> SatinAreaWithDirectionLines()
{
    auto satin = std::make_unique<SSatinArea>(kSquare, PointTypeView(kCorners), 4);
    EXPECT_TRUE(satin->AddDirectionLine(0.25, 2.75));
    EXPECT_TRUE(satin->AddDirectionLine(0.5, 2.5));
    return satin;
}

std::unique_ptr<SArea> AreaWithParts()
{
    return std::make_unique<SArea>(std::make_unique<SFillStitch>(kSquare, PointTypeView(kCorners), 4), true,
                                   std::make_unique<SRunningStitch>(kSquare, PointTypeView(kCorners), 4), true);
}

std::unique_ptr<_SGroup_> GroupOfTwo()
{
    auto group = std::make_unique<_SGroup_>();
    group->SetID("inner group");
    group->Add(std::make_unique<SRunningStitch>(kTriangle, PointTypeView(kCorners), 3));
    group->Add(std::unique_ptr<MyObject>(new SNormalStitch({1, 2}, {30, -40}, 25)));
    return group;
}

constexpr uint32_t kColumnTypes[] = {29, 31, 32, 35};

// A column of four rungs made by the factory; null for a type not registered.
std::unique_ptr<MyObject> Column(uint32_t type)
{
    auto object = Factory::FactorySingleton::instance().Create(type);
    auto* column = object ? object->GetAsContinuousSatinBase() : nullptr;
    if (column == nullptr)
        return nullptr;
    const PointI rungs[] = {{0, 0}, {0, 40}, {100, 0}, {100, 40}, {200, 10}, {200, 50}, {300, 0}, {300, 40}};
    const ECurvePointType types[8] = {};
    column->SetSatinPoints(rungs, PointTypeView(types), 8);
    return object;
}

// The column wrapped, with one emboss line.
std::unique_ptr<SContinuousSatinLike> Wrapped(std::unique_ptr<MyObject> column)
{
    auto wrapper = std::make_unique<SContinuousSatinLike>(std::move(column));
    const PointI line[] = {{50, 20}, {250, 30}};
    const ECurvePointType corners[] = {ECurvePointType::CornerPoint, ECurvePointType::CornerPoint};
    EXPECT_TRUE(wrapper->ModifyPointGroup(StrPointIx("emboss"), line, PointTypeView(corners), 2,
                                          EModifyPointGroupOperation::Add));
    return wrapper;
}

// The first column type there is, wrapped; null before any is registered.
std::unique_ptr<SContinuousSatinLike> AnyWrappedColumn()
{
    for (uint32_t type : kColumnTypes)
        if (auto column = Column(type))
            return Wrapped(std::move(column));
    return nullptr;
}

std::unique_ptr<SColourStitch> RedColour()
{
    return std::make_unique<SColourStitch>(
        PointI{0, 0},
        QorSoftware::Qh4::MakeEmbThread(1, 2, 3, 40, QorSoftware::Qh4::MaterialType(8), "M", "100", "Red"));
}

// Objects that carry every count of the corpus, then every registered type, with
// group names on some entries.
void FillRichList(CShapeList& list)
{
    list.push_back(RedColour().release());
    list.push_back(FillWithHoleAndMarkers().release());
    list.push_back(SatinAreaWithDirectionLines().release());
    list.push_back(AreaWithParts().release());
    list.push_back(GroupOfTwo().release());
    // Every type as made by the factory, and with points where a line or a fill
    // converts to it.
    const SRunningStitch line(kSquare, PointTypeView(kCorners), 4);
    const auto fill = FillWithHoleAndMarkers();
    for (uint32_t type : Factory::FactorySingleton::instance().RegisteredTypes()) {
        // A wrapper as the factory makes it holds nothing it could store.
        if (auto object = Factory::FactorySingleton::instance().Create(type); object && type != 37)
            list.push_back(object.release());
        if (auto column = Column(type)) {
            list.push_back(Column(type).release());
            list.push_back(Wrapped(std::move(column)).release());
        }
        for (const MyObject* source : {static_cast<const MyObject*>(&line), static_cast<const MyObject*>(fill.get())})
            if (auto converted = source->ConvertObject(type, 0))
                list.push_back(converted.release());
    }
    auto it = list.entries().begin();
    (*it++)->group = "g1";
    (*it)->group = "g1";
}

Bytes RichFile(SchemaWriteVersion version)
{
    CShapeList list;
    FillRichList(list);
    return SaveBytes(list, AllParts(), version);
}

// Every chunk and a few objects: small enough for a fuzz seed.
Bytes SmallFile()
{
    CShapeList list;
    list.push_back(RedColour().release());
    list.push_back(GroupOfTwo().release());
    list.push_back(AreaWithParts().release());
    list.entries().front()->group = "g1";
    return SaveBytes(list, AllParts(), SchemaWriteVersion::Current);
}

// An object's record as the list writes it.
Bytes RecordOf(const MyObject* object)
{
    QorSoftware::MemoryWriteArchiverT<QorSoftware::CBaseArchiver> w;
    WriteObject(w, object, SchemaTriple{});
    return w.GetBytes();
}

Bytes ShapeBytes(const MyObjShapeWithHoles& shape)
{
    QorSoftware::MemoryWriteArchiverT<QorSoftware::CBaseArchiver> w;
    MyObjShapeWithHoles copy = shape;
    copy.Serialize(w);
    return w.GetBytes();
}

Bytes EmptyFile() { return SaveBytes(CShapeList{}, VodParts{}, SchemaWriteVersion::Current); }

Bytes FileWith(std::unique_ptr<MyObject> object)
{
    CShapeList list;
    list.push_back(object.release());
    return SaveBytes(list, VodParts{}, SchemaWriteVersion::Current);
}

// The record of the single object of FileWith.
Block OnlyRecord(const Bytes& file)
{
    const auto records = ListRecords(file, ChunkOf(file, kListChunk));
    EXPECT_EQ(records.size(), 1u);
    return records.empty() ? Block{} : records[0];
}

// ---- the corpus

enum class Saved {
    Same,      // a complete load saves to the very bytes
    Rewritten, // to other bytes, which then save to themselves (an empty block is left out)
    Throws,    // the round trip throws (a picture longer than its chunk)
};

constexpr uint32_t kAnyStatus = 0xFFFFFFFF;

struct Case {
    std::string name;
    Bytes bytes;
    uint32_t status = kAnyStatus;
    Saved saved = Saved::Same;
    SchemaWriteVersion version = SchemaWriteVersion::Current;
    bool useLoaded = true; // off where the objects are those of a case already used
};

Bytes Patched32(Bytes file, size_t at, uint32_t value)
{
    PutLe32(file, at, value);
    return file;
}

// Areas whose line part is the next area; the innermost has no parts.
Bytes AreasInAreas(size_t depth)
{
    SArea empty;
    const Bytes record = RecordOf(&empty);
    // Body: fill record, hasFill, line record, hasLine, the rest.
    const size_t lineAt = 8 + 8 + 1;
    EXPECT_EQ(Bytes(record.begin() + lineAt, record.begin() + lineAt + 8), Bytes(8, 0));
    const Bytes prefix(record.begin() + 8, record.begin() + lineAt);
    const Bytes suffix(record.begin() + lineAt + 8, record.end());
    return WithRecords(EmptyFile(), {NestedRecords(GetLe16(record, 0), GetLe16(record, 2), prefix, suffix,
                                                   Bytes(8, 0), depth)});
}

// Groups of one element each, the innermost empty.
Bytes GroupsInGroups(size_t depth)
{
    EXPECT_GE(depth, 1u);
    _SGroup_ empty;
    const Bytes record = RecordOf(&empty);
    // Body: id (long string, empty), element count; the element follows.
    Bytes prefix(record.begin() + 8, record.end());
    PutLe32(prefix, 4, 1);
    return WithRecords(EmptyFile(),
                       {NestedRecords(GetLe16(record, 0), GetLe16(record, 2), prefix, {}, record, depth - 1)});
}

// Wrappers each wrapping the next, around a wrapped column with its emboss line.
Bytes WrappersInWrappers(size_t depth)
{
    EXPECT_GE(depth, 1u);
    auto inner = AnyWrappedColumn();
    if (!inner)
        return {};
    const Bytes innermost = RecordOf(inner.get());
    SContinuousSatinLike outer(std::move(inner));
    const Bytes record = RecordOf(&outer);
    // Body: the wrapped record, then the emboss lines.
    EXPECT_EQ(Bytes(record.begin() + 8, record.begin() + 8 + std::ptrdiff_t(innermost.size())), innermost);
    const Bytes suffix(record.begin() + 8 + std::ptrdiff_t(innermost.size()), record.end());
    return WithRecords(EmptyFile(),
                       {NestedRecords(GetLe16(record, 0), GetLe16(record, 2), {}, suffix, innermost, depth - 1)});
}

std::vector<Case> CountCases()
{
    std::vector<Case> cases;
    constexpr uint32_t kHuge = 0xFFFFFFFF;
    const Bytes base = SmallFile();
    const Block header = ChunkOf(base, kHeaderChunk);
    const auto subs = SubChunks(base, header);
    const Block hoop = subs.at(0), texts = subs.at(1);
    const Block picture = ChunkOf(base, kPictureChunk), drawing = ChunkOf(base, kDrawingChunk),
                extra = ChunkOf(base, kExtraChunk), list = ChunkOf(base, kListChunk);

    cases.push_back({"chunk_count_huge", Patched32(base, 6, kHuge), kVodNotVodOrTruncated});
    cases.push_back({"header_sub_chunk_count_huge", Patched32(base, header.Start(), kHuge), kVodNotVodOrTruncated});
    cases.push_back({"hoop_id_length_huge", Patched32(base, hoop.Start(), kHuge), kVodNotVodOrTruncated});
    cases.push_back({"text_field_count_huge", Patched32(base, texts.Start(), kHuge), kVodNotVodOrTruncated});
    cases.push_back({"text_length_huge", Patched32(base, texts.Start() + 8, kHuge), kVodNotVodOrTruncated});
    cases.push_back({"picture_chunk_length_huge", Patched32(base, picture.LengthAt(), kHuge), kVodNotVodOrTruncated});
    // The plain load hands the count to its callback; keeping the picture cannot.
    cases.push_back(
        {"picture_count_huge", Patched32(base, picture.Start() + kPictureHead - 4, kHuge), kVodLoaded, Saved::Throws});
    cases.push_back({"drawing_chunk_length_huge", Patched32(base, drawing.LengthAt(), kHuge), kVodNotVodOrTruncated});
    cases.push_back({"extra_count_huge", Patched32(base, extra.Start(), kHuge), kVodNotVodOrTruncated});
    cases.push_back({"extra_chunk_length_huge", Patched32(base, extra.LengthAt(), kHuge), kVodNotVodOrTruncated});
    cases.push_back({"list_chunk_length_huge", Patched32(base, list.LengthAt(), kHuge), kVodNotVodOrTruncated});
    cases.push_back({"entry_count_huge", Patched32(base, list.Start(), kHuge), kVodNotVodOrTruncated});
    {
        Bytes file = base;
        PutLe16(file, list.Start() + 4, 0xFFFF);
        cases.push_back({"group_name_length_huge", file, kVodNotVodOrTruncated});
    }
    const Block first = ListRecords(base, list).at(0);
    cases.push_back({"record_length_huge", Patched32(base, first.LengthAt(), kHuge), kVodNotVodOrTruncated});

    // Counts inside object records, found by where their shape's bytes lie.
    {
        auto fill = FillWithHoleAndMarkers();
        const Bytes shape = ShapeBytes(*fill->Shape());
        MyObjShapeWithHoles outlineOnly = *fill->Shape();
        outlineOnly.holes.clear();
        const size_t outlineSize = ShapeBytes(outlineOnly).size() - 12; // hole count, start, end
        const Bytes file = FileWith(std::move(fill));
        const Block r = OnlyRecord(file);
        const size_t at = FindUnique(file, shape, r.Start());
        EXPECT_EQ(GetLe32(file, at), 4u);
        EXPECT_EQ(GetLe32(file, at + outlineSize), 1u);
        EXPECT_EQ(GetLe32(file, at + outlineSize + 4), 3u);
        cases.push_back({"outline_point_count_huge", Patched32(file, at, kHuge), kVodNotVodOrTruncated});
        cases.push_back({"hole_count_huge", Patched32(file, at + outlineSize, kHuge), kVodNotVodOrTruncated});
        cases.push_back({"hole_point_count_huge", Patched32(file, at + outlineSize + 4, kHuge), kVodNotVodOrTruncated});
        cases.push_back({"hole_point_count_signed_max", Patched32(file, at + outlineSize + 4, 0x7FFFFFFF),
                         kVodNotVodOrTruncated});
        // The markers: base density, then their count 3.
        Bytes markers;
        AppendLe32(markers, uint32_t(kMarkedBaseDensity));
        AppendLe32(markers, 3);
        const size_t count = FindUnique(file, markers, r.Start()) + 4;
        cases.push_back({"density_marker_count_huge", Patched32(file, count, kHuge), kVodNotVodOrTruncated});
        cases.push_back({"density_marker_count_signed_max", Patched32(file, count, 0x7FFFFFFF), kVodNotVodOrTruncated});
    }
    {
        auto satin = SatinAreaWithDirectionLines();
        const Bytes shape = ShapeBytes(*satin->Shape());
        const Bytes file = FileWith(std::move(satin));
        // The direction lines' count follows the shape.
        const size_t count = FindUnique(file, shape, OnlyRecord(file).Start()) + shape.size();
        EXPECT_EQ(GetLe32(file, count), 2u);
        cases.push_back({"direction_line_count_huge", Patched32(file, count, kHuge), kVodNotVodOrTruncated});
    }
    {
        const Bytes file = FileWith(GroupOfTwo());
        const Block r = OnlyRecord(file);
        // Body: the id as a long string, then the element count.
        const size_t count = r.Start() + 4 + GetLe32(file, r.Start());
        EXPECT_EQ(GetLe32(file, count), 2u);
        cases.push_back({"group_element_count_huge", Patched32(file, count, kHuge), kVodNotVodOrTruncated});
        cases.push_back({"group_id_length_huge", Patched32(file, r.Start(), kHuge), kVodNotVodOrTruncated});
    }
    return cases;
}

std::vector<Case> IndexCases()
{
    std::vector<Case> cases;
    struct Indices {
        const char* name;
        int32_t start, end;
    };
    const Indices table[] = {{"past_the_outline", 4, 1000}, {"negative", -1, INT32_MIN}, {"largest", INT32_MAX, 3}};
    for (const auto& [name, start, end] : table) {
        auto fill = FillWithHoleAndMarkers();
        fill->Shape()->startIndex = start;
        fill->Shape()->endIndex = end;
        cases.push_back({std::string("fill_indices_") + name, FileWith(std::move(fill)), kVodLoaded});
        auto satin = SatinAreaWithDirectionLines();
        satin->Shape()->startIndex = start;
        satin->Shape()->endIndex = end;
        cases.push_back({std::string("satin_area_indices_") + name, FileWith(std::move(satin)), kVodLoaded});
    }
    {
        // A direction line on segments the outline does not have, at fractions off 0..1.
        auto satin = SatinAreaWithDirectionLines();
        const Bytes shape = ShapeBytes(*satin->Shape());
        Bytes file = FileWith(std::move(satin));
        const size_t line = FindUnique(file, shape, OnlyRecord(file).Start()) + shape.size() + 4;
        PutLe32(file, line, 1000);
        PutLe32(file, line + 4, uint32_t(-7));
        for (size_t i = 0; i < 8; ++i) {
            file.at(line + 8 + i) = i == 7 ? 0x7F : i == 6 ? 0xF8 : 0; // a quiet NaN
            file.at(line + 16 + i) = i == 7 ? 0xC0 : 0;                  // -2
        }
        cases.push_back({"satin_area_direction_line_off_the_outline", file, kVodLoaded});
    }
    {
        // Lines at the largest indices, at infinite fractions, and with both ends on one pixel.
        struct Damage {
            const char* name;
            int32_t index1, index2;
            double fraction1, fraction2;
        };
        const double inf = std::numeric_limits<double>::infinity();
        const Damage damage[] = {{"huge_indices", INT32_MAX, INT32_MIN, 0.5, 0.5},
                                 {"infinite_fractions", 0, 2, inf, -inf},
                                 {"on_one_pixel", 1, 1, 0.5, 0.5}};
        for (const auto& d : damage) {
            auto satin = SatinAreaWithDirectionLines();
            const Bytes shape = ShapeBytes(*satin->Shape());
            Bytes file = FileWith(std::move(satin));
            const size_t line = FindUnique(file, shape, OnlyRecord(file).Start()) + shape.size() + 4;
            PutLe32(file, line, uint32_t(d.index1));
            PutLe32(file, line + 4, uint32_t(d.index2));
            std::memcpy(&file.at(line + 8), &d.fraction1, 8);
            std::memcpy(&file.at(line + 16), &d.fraction2, 8);
            cases.push_back({std::string("satin_area_direction_line_") + d.name, file, kVodLoaded});
        }
    }
    return cases;
}

// Damage the reader answers with its status, and damage it reads past by the rules of
// the format, whose file then saves in the canonical form.
std::vector<Case> StructureCases()
{
    std::vector<Case> cases;
    const Bytes base = SmallFile();
    const Block header = ChunkOf(base, kHeaderChunk), list = ChunkOf(base, kListChunk),
                picture = ChunkOf(base, kPictureChunk), drawing = ChunkOf(base, kDrawingChunk),
                extra = ChunkOf(base, kExtraChunk);
    const Block texts = SubChunks(base, header).at(1);
    const Block first = ListRecords(base, list).at(0);
    const auto with16 = [&](size_t at, uint16_t value) {
        Bytes b = base;
        PutLe16(b, at, value);
        return b;
    };
    cases.push_back({"empty_input", {}, kVodNotVodOrTruncated});
    cases.push_back({"magic_only", Bytes(base.begin(), base.begin() + 4), kVodNotVodOrTruncated});
    cases.push_back({"bad_magic", with16(0, 0x2525), kVodNotVodOrTruncated});
    cases.push_back({"container_version_2", with16(4, 2), kVodUnsupportedVersion});
    cases.push_back({"header_chunk_version_2", with16(header.head + 2, 2), kVodUnsupportedVersion});
    cases.push_back({"list_chunk_version_3", with16(list.head + 2, 3), kVodUnsupportedVersion});
    cases.push_back({"picture_chunk_version_2", with16(picture.head + 2, 2), kVodSkipped});
    cases.push_back({"drawing_chunk_version_2", with16(drawing.head + 2, 2), kVodSkipped});
    cases.push_back({"extra_chunk_version_2", with16(extra.head + 2, 2), kVodSkipped});
    cases.push_back({"chunk_id_0", with16(drawing.head, 0), kVodSkipped});
    cases.push_back({"chunk_id_9", with16(drawing.head, 9), kVodSkipped});
    cases.push_back({"record_schema_unreadable", with16(first.head + 2, 0xFFFF), kVodSkipped});

    cases.push_back({"unknown_header_sub_chunk", with16(texts.head, 0x103), kVodLoaded, Saved::Rewritten});
    cases.push_back({"text_fields_version_2", with16(texts.head + 2, 2), kVodLoaded, Saved::Rewritten});
    cases.push_back({"record_of_unknown_type", with16(first.head, 26), kVodLoaded, Saved::Rewritten});
    cases.push_back({"record_of_type_0", with16(first.head, 0), kVodLoaded, Saved::Rewritten});
    cases.push_back({"picture_format_2", with16(picture.Start() + 24, 2), kVodLoaded, Saved::Rewritten});
    {
        // The list first, the header last.
        Bytes b(base.begin(), base.begin() + std::ptrdiff_t(header.head));
        b.insert(b.end(), base.begin() + std::ptrdiff_t(list.head), base.begin() + std::ptrdiff_t(list.End()));
        b.insert(b.end(), base.begin() + std::ptrdiff_t(header.End()), base.begin() + std::ptrdiff_t(list.head));
        b.insert(b.end(), base.begin() + std::ptrdiff_t(header.head), base.begin() + std::ptrdiff_t(header.End()));
        cases.push_back({"chunks_out_of_order", b, kVodLoaded, Saved::Rewritten});
    }
    cases.push_back({"chunk_count_one_short", Patched32(base, 6, GetLe32(base, 6) - 1), kVodLoaded, Saved::Rewritten});
    {
        // Keys 1, 0, 1: the later text of a key replaces the earlier.
        Bytes record;
        AppendLe32(record, 3);
        for (auto [key, text] : {std::pair{1u, "b"}, std::pair{0u, "a"}, std::pair{1u, "c"}}) {
            AppendLe32(record, key);
            AppendLe32(record, 1);
            record.push_back(uint8_t(*text));
        }
        Bytes b = base;
        b.erase(b.begin() + std::ptrdiff_t(texts.Start()), b.begin() + std::ptrdiff_t(texts.End()));
        b.insert(b.begin() + std::ptrdiff_t(texts.Start()), record.begin(), record.end());
        const uint32_t grown = uint32_t(record.size()) - texts.length;
        PutLe32(b, texts.LengthAt(), uint32_t(record.size()));
        PutLe32(b, header.LengthAt(), header.length + grown);
        cases.push_back({"text_keys_repeated_and_unordered", b, kVodLoaded, Saved::Rewritten});
    }
    {
        // Eight bytes more than the body: the list reads on from where the body ended.
        Bytes b = FileWith(GroupOfTwo());
        const Block r = OnlyRecord(b);
        const Block l = ChunkOf(b, kListChunk);
        b.insert(b.begin() + std::ptrdiff_t(r.End()), 8, 0);
        PutLe32(b, r.LengthAt(), r.length + 8);
        PutLe32(b, l.LengthAt(), l.length + 8);
        cases.push_back({"record_longer_than_its_body", b, kVodLoaded, Saved::Rewritten});
    }
    return cases;
}

std::vector<Case> Corpus()
{
    std::vector<Case> cases;
    cases.push_back({"hoop_and_texts_only", EmptyFile(), kVodLoaded});
    for (auto [name, version] : {std::pair{"rich_v0", SchemaWriteVersion::Current},
                                 std::pair{"rich_v1", SchemaWriteVersion::Version1},
                                 std::pair{"rich_v2", SchemaWriteVersion::Version2}})
        cases.push_back({std::string("all_types_") + name, RichFile(version), kVodLoaded, Saved::Same, version});
    for (auto& c : CountCases())
        cases.push_back(std::move(c));
    for (auto& c : IndexCases())
        cases.push_back(std::move(c));
    for (auto& c : StructureCases())
        cases.push_back(std::move(c));
    cases.push_back({"areas_in_areas_at_the_cap", AreasInAreas(kMaxRecordNesting), kVodLoaded});
    cases.push_back({"areas_in_areas_past_the_cap", AreasInAreas(kMaxRecordNesting + 1), kVodNotVodOrTruncated});
    cases.push_back({"areas_in_areas_100000", AreasInAreas(100000), kVodNotVodOrTruncated});
    cases.push_back({"groups_in_groups_at_the_cap", GroupsInGroups(kMaxRecordNesting), kVodLoaded});
    cases.push_back({"groups_in_groups_100000", GroupsInGroups(100000), kVodNotVodOrTruncated});
    if (AnyWrappedColumn()) {
        cases.push_back({"wrapper_in_wrapper", WrappersInWrappers(2), kVodLoaded});
        cases.push_back({"wrappers_in_wrappers_at_the_cap", WrappersInWrappers(kMaxRecordNesting), kVodLoaded});
        cases.push_back(
            {"wrappers_in_wrappers_past_the_cap", WrappersInWrappers(kMaxRecordNesting + 1), kVodNotVodOrTruncated});
        cases.push_back({"wrappers_in_wrappers_100000", WrappersInWrappers(100000), kVodNotVodOrTruncated});
    }
    return cases;
}

// ---- replay

uint32_t LoadWatched(const Bytes& bytes, CShapeList& list)
{
    AllocationWatch watch;
    BufferStreamRO stream(bytes.data(), bytes.size());
    const uint32_t status = Load(list, stream, {}, {}, {}, {}, {});
    EXPECT_LE(watch.peak, AllocationBound(bytes.size())) << "bytes held while loading";
    return status;
}

// What the round trip writes; empty when it wrote nothing.
Bytes RoundTrip(const Bytes& bytes, SchemaWriteVersion version)
{
    BufferStreamRO in(bytes.data(), bytes.size());
    auto out = std::make_shared<MemoryStreamRW>();
    AllocationWatch watch;
    if (!RoundTripLoadSave(in, [&] { return out; }, version, {}))
        return {};
    EXPECT_LE(watch.peak, AllocationBound(bytes.size()) + kBytesPerFileByte * int64_t(out->GetBytes().size()));
    return out->GetBytes();
}

// What an editor does with a loaded design: describe, measure, stitch and convert
// every object. Values a damaged file may carry (an index past the outline) must not
// take any of it outside its data; an exception is a refusal, not a fault.
void UseLoaded(const CShapeList& list)
{
    (void)Helpers::GetBoundingRect(list);
    const auto types = Factory::FactorySingleton::instance().RegisteredTypes();
    for (const auto& entry : list.entries()) {
        const MyObject& object = *entry->object;
        try {
            StringKeyValueTreeWriter description;
            object.WriteKeyValue(description);
            (void)object.GetFirstPoint(nullptr);
            (void)object.GetLastPoint(nullptr);
            // Every point of every group is read, so the sanitizer sees a group that
            // claims more points than it holds.
            int64_t sum = 0;
            object.EnumPointDataRO(
                [&](const std::string&, const EnumData& data, const MyObject*) {
                    for (uint32_t i = 0; data.points != nullptr && i < data.count; ++i)
                        sum += data.points[i].x;
                },
                nullptr, EnumPointParameters());
            (void)sum;
            auto context = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
            object.CreateStitches(*context);
            for (uint32_t type : types)
                (void)object.ConvertObject(type, 0);
        } catch (const std::exception&) {
        }
    }
}

void Replay(const Case& c)
{
    SCOPED_TRACE(c.name);
    CShapeList list;
    const uint32_t status = LoadWatched(c.bytes, list);
    if (c.status != kAnyStatus) {
        EXPECT_EQ(status, c.status);
    }
    if (status != kVodLoaded)
        return;
    if (c.useLoaded)
        UseLoaded(list);
    if (c.saved == Saved::Throws) {
        EXPECT_THROW(RoundTrip(c.bytes, c.version), std::runtime_error);
        return;
    }
    const Bytes saved = RoundTrip(c.bytes, c.version);
    if (c.saved == Saved::Same) {
        EXPECT_EQ(saved, c.bytes) << "a complete load saves to other bytes";
        return;
    }
    EXPECT_NE(saved, c.bytes);
    EXPECT_EQ(RoundTrip(saved, c.version), saved);
}

void WriteSeeds(const std::vector<Case>& cases)
{
    const char* folder = std::getenv("QOR_VOD_SEED_DIR");
    if (folder == nullptr)
        return;
    for (const Case& c : cases)
        if (c.bytes.size() <= 8192)
            std::ofstream(std::filesystem::path(folder) / c.name, std::ios::binary)
                .write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
}

// The records an area (its fill and line part), a wrapper (its wrapped object) or a
// group (its elements) holds.
std::vector<Block> InnerRecords(const Bytes& file, const Block& record)
{
    std::vector<Block> inner;
    if (record.id == uint16_t(ObjectTypes::Area)) {
        inner.push_back(BlockAt(file, record.Start()));
        inner.push_back(BlockAt(file, inner[0].End() + 1)); // after hasFill
    }
    if (record.id == uint16_t(ObjectTypes::ContinuousSatinLike))
        inner.push_back(BlockAt(file, record.Start()));
    if (record.id == uint16_t(ObjectTypes::Group)) {
        const size_t countAt = record.Start() + 4 + GetLe32(file, record.Start()); // after the id
        size_t at = countAt + 4;
        for (uint32_t i = GetLe32(file, countAt); i > 0; --i) {
            inner.push_back(BlockAt(file, at));
            at = inner.back().End();
        }
    }
    return inner;
}

// Every chunk, header sub-chunk and object record of the file (with the records of its
// areas, wrappers and groups) cut at every length, with the lengths around it shrunk to match.
template <class Each>
void ForEveryCut(const Bytes& file, const Each& each)
{
    for (const Block& chunk : Chunks(file)) {
        std::vector<std::pair<Block, std::vector<size_t>>> blocks{{chunk, {}}};
        if (chunk.id == kHeaderChunk)
            for (const Block& sub : SubChunks(file, chunk))
                blocks.push_back({sub, {chunk.LengthAt()}});
        std::set<Bytes> seen; // a record like one already cut would only repeat its cuts
        if (chunk.id == kListChunk)
            for (const Block& record : ListRecords(file, chunk)) {
                if (!seen.insert(Bytes(file.begin() + std::ptrdiff_t(record.head),
                                       file.begin() + std::ptrdiff_t(record.End())))
                         .second)
                    continue;
                blocks.push_back({record, {chunk.LengthAt()}});
                for (const Block& inner : InnerRecords(file, record))
                    blocks.push_back({inner, {record.LengthAt(), chunk.LengthAt()}});
            }
        for (const auto& [block, around] : blocks)
            for (size_t keep = 0; keep < block.length; ++keep)
                each(block, around.empty(), keep, Cut(file, block, keep, around));
    }
}

} // namespace

// The bound below means nothing if the watch misses allocations.
TEST(VodMalformedCorpus, TheAllocationWatchSeesWhatIsHeld)
{
    AllocationWatch watch;
    {
        std::vector<uint8_t> held(3 << 20);
        EXPECT_GE(watch.live, int64_t(held.size()));
    }
    EXPECT_GE(watch.peak, 3 << 20);
    EXPECT_LT(watch.live, 1 << 20);
}

TEST(VodMalformedCorpus, EveryCaseEndsInItsStatusWithinItsBytesAndSavesBackUnchanged)
{
    const auto cases = Corpus();
    WriteSeeds(cases);
    for (const Case& c : cases)
        Replay(c);
}

class VodCutBlocks : public testing::TestWithParam<SchemaWriteVersion> {};

TEST_P(VodCutBlocks, EveryBlockCutAtEveryLength)
{
    const SchemaWriteVersion version = GetParam();
    const Bytes rich = RichFile(version);
    ForEveryCut(rich, [&](const Block& block, bool chunk, size_t keep, const Bytes& cut) {
        // A picture whose bytes were cut still announces them all; an empty drawing is
        // not written again.
        Saved saved = Saved::Same;
        if (chunk && block.id == kPictureChunk && keep >= kPictureHead)
            saved = Saved::Throws;
        if (chunk && block.id == kDrawingChunk && keep == 0)
            saved = Saved::Rewritten;
        Replay({"block " + std::to_string(block.id) + " at " + std::to_string(block.head) + " cut to " +
                    std::to_string(keep),
                cut, kAnyStatus, saved, version, false});
    });
}

INSTANTIATE_TEST_SUITE_P(WriteVersions, VodCutBlocks,
                         testing::Values(SchemaWriteVersion::Current, SchemaWriteVersion::Version1,
                                         SchemaWriteVersion::Version2),
                         [](const testing::TestParamInfo<SchemaWriteVersion>& info) {
                             return "WriteVersion" + std::to_string(int(info.param));
                         });

TEST(VodMalformedCorpus, EveryTruncationOfAFileWithEveryTypeIsStatusOne)
{
    const Bytes rich = RichFile(SchemaWriteVersion::Current);
    for (size_t size = 0; size < rich.size(); ++size) {
        CShapeList list;
        const Bytes cut(rich.begin(), rich.begin() + std::ptrdiff_t(size));
        ASSERT_EQ(LoadWatched(cut, list), kVodNotVodOrTruncated) << "cut at " << size;
    }
}

// The outer wrapper stores the lines of the column inside the inner one a second time;
// reading them again must not add them to the column twice.
TEST(VodMalformedCorpus, AWrapperInAWrapperReadsItsEmbossLinesOnce)
{
    const Bytes file = WrappersInWrappers(3);
    if (file.empty())
        GTEST_SKIP() << "no column type registered";
    CShapeList list;
    ASSERT_EQ(LoadWatched(file, list), kVodLoaded);
    ASSERT_EQ(list.entries().size(), 1u);
    const SelfEmboss* lines = list.entries().front()->object->GetSelfEmboss();
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->lines.size(), 1u);
}
