/*
 * Extracts the distinct property sets that can be edited for a font glyph, and writes edited sets
 * back into shape lists. GetEditablePropertiesForGlyph gathers samples from the font's template
 * for the object types the glyph contains, drops duplicates by their written bytes and sorts them
 * by type. ApplyProperties pairs the nth source object of a type with the nth distinct property
 * set that ObjectCounter meets for that type. The order of objects within a type therefore carries
 * meaning and must survive editing.
 */
#include "FontDataManager/EditableGlyphProperties.h"

#include "CanFileManager/DesignObjectsFactory.h"
#include "CanFileManager/MyObjectRW.h"
#include "CanFileManager/ShapeList.h"
#include "FontDataManager/FontDatabase.h"
#include "Fundamentals/BaseArchiver.h"

#include <algorithm>
#include <stdexcept>

namespace QorSoftware {

using ShapeListObjects::CShapeList;
using ShapeListObjects::EObjectType;
using ShapeListObjects::ExposePropertiesResult;
using ShapeListObjects::MyObject;
using ShapeListObjects::ObjectTypes;

namespace {

// Maps a type number to its position in kOrder, so 29 ranks 0 and 35 ranks 1. The map is built
// once, on first use.
const std::map<uint32_t, int>& OrderedTypes()
{
    static const std::map<uint32_t, int> ranks = [] {
        static constexpr uint32_t kOrder[] = {29, 35, 32, 31, 13, 18, 19, 24, 22, 23, 21,
                                              25, 33, 42, 40, 41, 3,  4,  39, 5,  16, 6};
        std::map<uint32_t, int> m;
        for (int i = 0; i < int(std::size(kOrder)); ++i)
            m.emplace(kOrder[i], i);
        return m;
    }();
    return ranks;
}

int RankOf(ObjectTypes type)
{
    const auto& ranks = OrderedTypes();
    const auto it = ranks.find(uint32_t(type));
    // Types missing from the list share the rank after the last one, 22, and so sort behind all
    // listed types.
    return it != ranks.end() ? it->second : int(ranks.size());
}

ObjectTypes EffectiveType(const MyObject& object) { return ShapeListObjects::ObjectType(object, EObjectType::SubType); }

} // namespace

bool CompareFontVodObjectTypes(ObjectTypes a, ObjectTypes b)
{
    const int ra = RankOf(a), rb = RankOf(b);
    // The type number breaks ties between unlisted types, so two different types never compare as
    // equal. Among listed ones, 35 (rank 1) comes before 3 (rank 16).
    return ra != rb ? ra < rb : uint32_t(a) < uint32_t(b);
}

std::vector<uint8_t> VodPropsBytes(const MyObject& object)
{
    MemoryWriteArchiverT<CBaseArchiver> ar;
    // The type leads the bytes, so objects of different types stay distinct even if their
    // properties are written alike.
    ar.Wui32(uint32_t(EffectiveType(object)));
    ShapeListObjects::WriteObject(ar, &object, ShapeListObjects::SchemaTriple{});
    return ar.GetBytes();
}

bool VodPropsLess(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}

ObjectCounter::ObjectCounter()
{
    try {
        m_comparer = ShapeListObjects::MakePropertyComparer();
    } catch (...) {
        // An exception and a null comparer end in the same runtime_error below, so a constructed
        // counter has a comparer.
        m_comparer.reset();
    }
    if (!m_comparer)
        throw std::runtime_error("Cannot create ObjectCounter object.");
}

std::pair<ObjectTypes, uint32_t> ObjectCounter::GetTypeAndOccurrenceCount(const MyObject& object)
{
    // An object named Area is filed under Area whatever its sub-type, so all areas share one
    // numbering.
    const ObjectTypes type = object.ObjectName() == ObjectTypes::Area ? ObjectTypes::Area : EffectiveType(object);
    auto& prototypes = m_prototypes[type];
    for (std::size_t i = 0; i < prototypes.size(); ++i) {
        const MyObject* p = prototypes[i].get();
        // Neither being less than the other means equal properties, and the earlier number is
        // reused: sets A, B, A of one type give 0, 1, 0.
        if (!m_comparer->LessThan(p, &object) && !m_comparer->LessThan(&object, p))
            return {type, uint32_t(i)};
    }
    // A clone is kept because the caller may overwrite the object's properties right afterwards,
    // which must not alter the prototype.
    prototypes.push_back(object.Clone());
    return {type, uint32_t(prototypes.size() - 1)};
}

bool CFontDatabase::GetEditablePropertiesForGlyph(CShapeList& out, uint32_t code)
{
    constexpr uint32_t kLetterA = 65;
    CShapeList glyph[4], templ[4];
    CShapeListQuad glyphQuad{{&glyph[0], &glyph[1], &glyph[2], &glyph[3]}};
    CShapeListQuad templQuad{{&templ[0], &templ[1], &templ[2], &templ[3]}};
    // Unless letterMode is 1, the letter A stands in for whichever code was asked for.
    if (!LoadGlyph(glyphQuad, header.letterMode == 1 ? code : kLetterA))
        return false;
    if (!LoadGlyph(templQuad, kPropertyTemplateCode))
        return false;
    // From here out is a working copy of the glyph's first list, to be cleared and refilled with
    // samples at the end. The two failures above leave it untouched.
    glyph[0].CloneTo(out, CShapeList::ECloneToMode::ObjectsOnly);

    struct Sample {
        std::shared_ptr<MyObject> object;
        uint32_t number;
    };
    // Ordered by VodPropsLess: the bytes of each sample are made once, as its key.
    std::map<std::vector<uint8_t>, Sample, decltype(&VodPropsLess)> samples(&VodPropsLess);
    uint32_t next = 0;
    auto& factory = ShapeListObjects::Factory::FactorySingleton::instance();
    for (const auto& g : out.entries()) {
        if (!g || !g->object)
            continue;
        const ObjectTypes kind = EffectiveType(*g->object);
        for (const auto& p : templ[0].entries()) {
            if (!p || !p->object)
                continue;
            MyObject::KeepAlive keepAlive;
            p->object->ExposeProperties(
                [&](MyObject& part, ObjectTypes type) {
                    if (type != kind)
                        return ExposePropertiesResult::Unchanged;
                    std::shared_ptr<MyObject> sample = factory.Create(uint32_t(type));
                    if (!sample)
                        return ExposePropertiesResult::Unchanged;
                    // The sample is a new object of the type that takes over only what
                    // CopyProperties transfers.
                    sample->CopyProperties(&part);
                    auto bytes = VodPropsBytes(*sample);
                    // A key already present keeps its first sample. The number advances even then,
                    // so gaps occur, but only the relative order is used.
                    samples.emplace(std::move(bytes), Sample{std::move(sample), next++});
                    return ExposePropertiesResult::Unchanged;
                },
                keepAlive);
        }
    }
    std::vector<Sample> sorted;
    for (auto& [bytes, sample] : samples)
        sorted.push_back(std::move(sample));
    // The map yields byte order. This restores type rank first and, within a type, the order in
    // which the template parts were found.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Sample& a, const Sample& b) {
        const ObjectTypes ta = EffectiveType(*a.object), tb = EffectiveType(*b.object);
        if (CompareFontVodObjectTypes(ta, tb))
            return true;
        if (CompareFontVodObjectTypes(tb, ta))
            return false;
        return a.number < b.number;
    });
    out.clear();
    for (auto& s : sorted)
        out.push_back(std::move(s.object));
    return true;
}

bool CFontDatabase::ApplyProperties(CShapeList& target, const CShapeList& source, const CShapeList* reference)
{
    std::map<std::pair<ObjectTypes, uint32_t>, const MyObject*> numbered;
    std::map<ObjectTypes, uint32_t> seen;
    for (const auto& entry : source.entries()) {
        if (!entry || !entry->object)
            continue;
        const ObjectTypes type = EffectiveType(*entry->object);
        // Counts from 0 within each type: objects of types 3, 3, 5 get the keys (3, 0), (3, 1),
        // (5, 0). The pointers are borrowed from source.
        numbered.emplace(std::make_pair(type, seen[type]++), entry->object.get());
    }
    if (numbered.empty())
        return false;
    ObjectCounter counter;
    // Going through the reference first fixes the numbering. If it holds sets A and B and the
    // target only B, B keeps number 1 and takes the second source object; without a reference it
    // would be number 0.
    if (reference) {
        for (const auto& entry : reference->entries()) {
            if (!entry || !entry->object)
                continue;
            MyObject::KeepAlive keepAlive;
            entry->object->ExposeProperties(
                [&](MyObject& part, ObjectTypes) {
                    counter.GetTypeAndOccurrenceCount(part);
                    return ExposePropertiesResult::Unchanged;
                },
                keepAlive);
        }
    }
    bool changed = false;
    for (const auto& entry : target.entries()) {
        if (!entry || !entry->object)
            continue;
        MyObject::KeepAlive keepAlive;
        entry->object->ExposeProperties(
            [&](MyObject& part, ObjectTypes) {
                // The number comes from the part's old properties, so it has to be looked up
                // before CopyProperties replaces them. A set the reference lacked gets the next
                // free number.
                const auto it = numbered.find(counter.GetTypeAndOccurrenceCount(part));
                if (it == numbered.end())
                    return ExposePropertiesResult::Unchanged;
                part.CopyProperties(it->second);
                // Records that a match was found, even if the copied values equal the old ones.
                changed = true;
                return ExposePropertiesResult::Changed;
            },
            keepAlive);
    }
    return changed;
}

} // namespace QorSoftware
