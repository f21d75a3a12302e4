/*
 * Links object type ids to the views that edit them, and hands those views to callers inside
 * boxes. A call to MakeFromCanObject registers a new box, finds the Map entry for the object's
 * effective type, builds and fills a view and stores it in the box; ChangeCanObject later takes
 * the view from the box and writes it back through the same kind of entry. A set of live boxes
 * behind a mutex decides whether a box pointer may be read or deleted. The naming functions share
 * a separate, lazily filled cache of localized names, which the object menu also uses.
 */
#include "SkeinhubUI1/ObjectViews/Registry/CanObjViews.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/MyObject.h"
#include "CanFileManager/ObjectViews.h"
#include "CanFileManager/ShapeList.h"
#include "Fundamentals/TextEncodings.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/Foundation/StringFormat.h"
#include "CanFileManager/DesignObjectsEchoMotif.h"
#include "SkeinhubUI1/ObjectViews/FillViews/MotifFillVC.h"
// speciality, echo and multi-wave fill views
#include "CanFileManager/VadadAderFill/DesignObjectsVadadAderFill.h"
#include "CanFileManager/DesignObjectsSpecialty.h"
#include "SkeinhubUI1/ObjectViews/FillViews/EchoFillVC.h"
#include "SkeinhubUI1/ObjectViews/FillViews/SpecialityFillViews.h"
#include "SkeinhubUI1/ObjectViews/FillViews/VadadAderFillVC.h"
#include "SkeinhubUI1/ObjectViews/FillViews/PatternFillVC.h"
#include "SkeinhubUI1/ObjectViews/LineViews/SatinViews.h"
#include "SkeinhubUI1/ObjectViews/LineViews/SatinColumnViews.h"
#include "SkeinhubUI1/ObjectViews/FillViews/CrosshatchFillVC.h"
#include "SkeinhubUI1/ObjectViews/FillViews/CurvedCrosshatchFillVC.h"
#include "CanFileManager/DesignObjectsCrosshatch.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "SkeinhubUI1/ObjectViews/LineViews/LineStitchViews.h"
#include "SkeinhubUI1/ObjectViews/LineViews/MotifLineVC.h"
#include "SkeinhubUI1/ObjectViews/Base/BaseCanVC.h"
#include "SkeinhubUI1/ObjectViews/Registry/CanObjViewsRegistry.h"
#include "SkeinhubUI1/ObjectViews/Base/ObjectViewLayouts.h"
#include "SkeinhubUI1/ObjectViews/OtherViews/SimpleStitchViews.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <typeinfo>
#include <unordered_map>

using QorPlatform::Foundation::Value;
using QorSoftware::Localization::ProgramLocalizedString;
using ShapeListObjects::EObjectType;
using ShapeListObjects::MyObject;

// Shares ownership of the view, so freeing the box does not destroy a view that a caller still
// holds.
struct CanObjViewsData {
    std::shared_ptr<QorPlatform::AppKit::ViewController> controller;
};

namespace QorSoftware::CanObjViews {

void RegisterObjectViewLayouts()
{
    static std::once_flag once;
    // Later calls skip the block, so the lists are not added twice; a thread arriving during the
    // first call waits for it to finish.
    std::call_once(once, [] {
        AddObjectViewLayouts(SimpleStitchViewLayouts());
        AddObjectViewLayouts(LineStitchViewLayouts());
        AddObjectViewLayouts(MotifLineViewLayouts());
        AddObjectViewLayouts(MotifFillViewLayouts());
        // speciality, echo and multi-wave fill views
        AddObjectViewLayouts(SpecialityFillViewLayouts());
        AddObjectViewLayouts(EchoFillViewLayouts());
        AddObjectViewLayouts(VadadAderFillViewLayouts());
        // object property views III
        AddObjectViewLayouts(PatternFillViewLayouts());
        AddObjectViewLayouts(SatinViewLayouts());
        AddObjectViewLayouts(SatinColumnViewLayouts());
        AddObjectViewLayouts(CrosshatchFillViewLayouts());
        AddObjectViewLayouts(CurvedCrosshatchFillViewLayouts());
    });
}

namespace {

// Hides the object and view types of InitNibT, so that entries for different classes fit in one
// table.
class IInitNib {
public:
    virtual ~IInitNib() = default;
    virtual std::shared_ptr<BaseCanVC> operator()(const MyObject* object, CanObjViewsFlags flags) const = 0;
    virtual const std::string& NibName() const = 0;
};

// Counterpart of IInitNib for the way back, from view to object.
class IUpdateCanObj {
public:
    virtual ~IUpdateCanObj() = default;
    virtual MyObject* operator()(BaseCanVC* view, MyObject* object, bool flag) const = 0;
};

// Makes and fills a V for an object whose effective part is an O. The call to
// InitViewControllerFromCanObject is resolved when the template is instantiated, so a new pair of
// types needs a matching overload.
template <class O, class V> class InitNibT final : public IInitNib {
public:
    explicit InitNibT(std::string nibName) : m_nibName(std::move(nibName)) {}
    std::shared_ptr<BaseCanVC> operator()(const MyObject* object, CanObjViewsFlags flags) const override
    {
        if (!object)
            return nullptr;
        // The part the effective type describes: a wrapper's object, an area's part.
        const auto* described = ShapeListObjects::EffectiveObject(*object);
        // The type id found the entry, but the cast confirms the class; a mismatch gives null and
        // no view is made.
        const auto* typed = described ? dynamic_cast<const O*>(described) : nullptr;
        if (!typed)
            return nullptr;
        auto view = std::make_shared<V>();
        if (!m_altTitle.empty())
            view->SetAltTitle(m_altTitle);
        // The view type takes part in choosing the overload: five views share SSpecialityFill, so
        // the object type alone would not tell them apart.
        InitViewControllerFromCanObject(typed, view.get(), flags);
        return view;
    }
    const std::string& NibName() const override { return m_nibName; }

private:
    std::string m_nibName;
    std::string m_altTitle; // none of the registered types has one
};

// Writes a V back into the O inside an object. Id is part of the type because one object class can
// serve several ids, as SSpecialityFill does for 21 to 25.
template <class O, class V, int Id> class UpdateCanObjT final : public IUpdateCanObj {
public:
    MyObject* operator()(BaseCanVC* view, MyObject* object, bool) const override
    {
        // Exactly the registered class: a subclass's view never writes into this type.
        if (!view || !object || typeid(*view) != typeid(V))
            return nullptr;
        // A lookup through Map has already matched the id; this keeps the functor correct when it
        // is called directly.
        if (int(ShapeListObjects::ObjectType(*object, EObjectType::SubType)) != Id)
            return nullptr;
        auto* described = ShapeListObjects::EffectiveObject(*object);
        auto* typed = described ? dynamic_cast<O*>(described) : nullptr;
        if (!typed)
            return nullptr;
        // The typeid test above makes this static_cast valid.
        SetCanObjectFromVC(static_cast<V*>(view), typed);
        // Returns the object that was passed in, even when the values went into a part or a
        // wrapped object inside it.
        return object;
    }
};

} // namespace

// Table from type id to the pair of functors. It is filled in the Map constructor and read by
// const methods afterwards, so pointers to entries stay valid as long as the Map does.
struct Map::Impl {
    struct Functions {
        std::shared_ptr<IInitNib> init;
        std::shared_ptr<IUpdateCanObj> update;
    };
    std::map<int, Functions> functions;

    // Builds both functors from the same O and V, so the view class that is made is also the class
    // accepted on write-back. Adding an Id a second time replaces the earlier entry.
    template <class O, class V, int Id> void Add(const char* nibName)
    {
        functions[Id] = Functions{std::make_shared<InitNibT<O, V>>(nibName), std::make_shared<UpdateCanObjT<O, V, Id>>()};
    }
    const Functions* Find(const MyObject* object) const
    {
        if (!object)
            return nullptr;
        // Goes by the effective type, the same one UpdateCanObjT compares; a null object or an id
        // without an entry gives null.
        auto it = functions.find(int(ShapeListObjects::ObjectType(*object, EObjectType::SubType)));
        return it == functions.end() ? nullptr : &it->second;
    }
};

// To add a view, give its object class, view class and id here and supply the two overloads. The
// name is stored for LayoutNameOfType and is not passed to the view, which is default-constructed
// and picks its own layout, so the two names must be kept equal. An object class may repeat, an id
// may not.
Map::Map() : m_impl(new Impl)
{
    using namespace ShapeListObjects;
    m_impl->Add<SNormalStitch, SingleStitchVC, 1>("SingleStitchView");
    m_impl->Add<SJumpStitch, JumpStitchVC, 2>("JumpStitchView");
    m_impl->Add<SRunningStitch, RunningStitchVC, 3>("RunningStitchView");
    m_impl->Add<SDoubleStitch, DoubleStitchVC, 4>("DoubleStitchView");
    m_impl->Add<STripleStitch, TripleStitchVC, 5>("TripleStitchView");
    m_impl->Add<SMotifLine, MotifLineVC, 6>(MotifLineVC::kLayoutName);
    m_impl->Add<SMotifFill, MotifFillVC, 19>(MotifFillVC::kLayoutName);
    m_impl->Add<SAlignment, AlignmentStitchVC, 38>("AlignmentStitchView");
    m_impl->Add<SDoubleStitchZZR, DoubleStitchZZRVC, 39>("DoubleStitchZZRView");
    // speciality, echo and multi-wave fill views
    m_impl->Add<SSpecialityFill, VudidUzovuziFillVC, 21>(VudidUzovuziFillVC::kLayoutName);
    m_impl->Add<SSpecialityFill, RadialFillVC, 22>(RadialFillVC::kLayoutName);
    m_impl->Add<SSpecialityFill, SpiralFillVC, 23>(SpiralFillVC::kLayoutName);
    m_impl->Add<SSpecialityFill, ShapeFillVC, 24>(ShapeFillVC::kLayoutName);
    m_impl->Add<SSpecialityFill, ContourFillVC, 25>(ContourFillVC::kLayoutName);
    m_impl->Add<SVadadAderFill, VadadAderFillVC, 40>(VadadAderFillVC::kLayoutName);
    m_impl->Add<SEchoFill, EchoFillVC, 41>(EchoFillVC::kLayoutName);
    // object property views III
    m_impl->Add<SFillStitch, PatternFillVC, 18>(PatternFillVC::kLayoutName);
    m_impl->Add<SSatinLine, SatinLineVC, 16>(SatinLineVC::kLayoutName);
    m_impl->Add<SSatinArea, SatinAreaVC, 13>(SatinAreaVC::kLayoutName);
    m_impl->Add<SContinuousSatin, SatinColumnVC, 29>(SatinColumnVC::kLayoutName);
    m_impl->Add<SFeatheredSatin, FeatheredSatinVC, 35>(FeatheredSatinVC::kLayoutName);
    m_impl->Add<SRichelieuBars, RichelieuBarsVC, 32>(RichelieuBarsVC::kLayoutName);
    m_impl->Add<STaperedMotifs, TaperedMotifsVC, 31>(TaperedMotifsVC::kLayoutName);
    m_impl->Add<SCrosshatchFill, CrosshatchFillVC, 33>(CrosshatchFillVC::kLayoutName);
    m_impl->Add<SCurvedCrosshatchFill, CurvedCrosshatchFillVC, 42>(CurvedCrosshatchFillVC::kLayoutName);
}

// The Map owns its Impl through a raw pointer; copying is deleted in the class, so it is freed
// once.
Map::~Map() { delete m_impl; }

// The view is filled before its delegate is set, so the filling code cannot count on a delegate
// being there.
std::shared_ptr<BaseCanVC> Map::MakeCanObjectViewController(const MyObject* object, const CanObjViewsFlags& flags,
                                                            const std::weak_ptr<CanObjViewsDelegate>& delegate) const
{
    const Impl::Functions* entry = m_impl->Find(object);
    if (!entry)
        return nullptr;
    auto view = (*entry->init)(object, flags);
    if (view)
        view->SetCanObjViewsDelegate(delegate);
    return view;
}

// Chooses the entry by the object, not by the view, and leaves it to the functor to reject a view
// of another class. The flag is passed along, but UpdateCanObjT does not read it.
MyObject* Map::UpdateCanObject(BaseCanVC* view, MyObject* object, bool flag) const
{
    const Impl::Functions* entry = m_impl->Find(object);
    return entry ? (*entry->update)(view, object, flag) : nullptr;
}

std::vector<int> Map::RegisteredTypes() const
{
    std::vector<int> types;
    // std::map iterates by ascending key, which gives the order of the result.
    for (const auto& [type, functions] : m_impl->functions)
        types.push_back(type);
    return types;
}

std::string Map::LayoutNameOfType(int type) const
{
    auto it = m_impl->functions.find(type);
    return it == m_impl->functions.end() ? std::string() : it->second.init->NibName();
}

const Map* MapSingleton::getInstance()
{
    // A function-local static: the language guarantees that it is built once even if several
    // threads arrive together.
    static const Map map;
    return &map;
}

namespace {

// The English display names of the object types, looked up localized.
constexpr std::pair<uint32_t, const char*> kTypeNames[] = {
    {1, "Stitch"},
    {2, "Jump Stitch"},
    {3, "Running Stitch"},
    {4, "Double Stitch"},
    {5, "Triple Stitch"},
    {6, "Motif Line"},
    {8, "Stop Stitch"},
    {9, "Color Change"},
    {10, "Tie Stitch"},
    {13, "Satin Area"},
    {16, "Satin Line"},
    {18, "Pattern Fill"},
    {19, "Motif Fill"},
    {20, "Speciality Fill"},
    {21, "VudidUzovuzi Fill"},
    {22, "Radial Fill"},
    {23, "Spiral Fill"},
    {24, "Shape Fill"},
    {25, "Contour Fill"},
    {29, "Satin Column"},
    {30, "Area"},
    {31, "Tapered Motifs"},
    {32, "Richelieu Bars"},
    {33, "Crosshatch Fill"},
    {35, "Feathered Satin"},
    {38, "Alignment"},
    {39, "Double Zigzag"},
    {40, "VadadAder Fill"},
    {41, "Echo Fill"},
    {42, "Curved Crosshatch Fill"},
    {43, "Appliqu\xC3\xA9 Piece"},
};

// The mutex is recursive, so a thread already holding it for a lookup may enter again.
struct NameCache {
    std::recursive_mutex lock;
    std::unordered_map<uint32_t, std::string> names;
};

NameCache& Names()
{
    static NameCache cache;
    return cache;
}

std::mutex& BoxesLock()
{
    static std::mutex lock;
    return lock;
}

// Does not lock by itself: hold BoxesLock() for as long as the returned set is being used.
std::set<const CanObjViewsData*>& LiveBoxes()
{
    static std::set<const CanObjViewsData*> boxes;
    return boxes;
}

// Compares the pointer's value and never dereferences it, so it can be asked about a box that has
// already been freed.
bool IsLiveBox(const CanObjViewsData* data)
{
    std::lock_guard<std::mutex> hold(BoxesLock());
    return data && LiveBoxes().count(data) != 0;
}

} // namespace

} // namespace QorSoftware::CanObjViews

using namespace QorSoftware::CanObjViews;

// The box is registered as live before the view is built and is handed over even if no view
// results; the caller must therefore free it when null is returned too. The units and the size are
// set after the view has been filled from the object.
std::shared_ptr<QorPlatform::AppKit::ViewController>
MakeFromCanObject(const MyObject* object, bool isMetric, int realsize, const std::shared_ptr<CanObjViewsDelegate>& delegate,
                  const CanObjViewsFlags& flags, CanObjViewsData** outData)
{
    // The box first, so the caller always has one to free.
    auto* box = new CanObjViewsData;
    {
        std::lock_guard<std::mutex> hold(BoxesLock());
        LiveBoxes().insert(box);
    }
    if (outData)
        *outData = box;
    auto view = MapSingleton::getInstance()->MakeCanObjectViewController(object, CanObjViewsFlags(flags), delegate);
    box->controller = view;
    if (view) {
        view->SetIsMetric(isMetric);
        // Clamps to at least 1 before the conversion to unsigned: 0 and -5 both become 1, where -5
        // would otherwise wrap to 4294967291.
        view->SetRealsize(uint32_t(std::max(realsize, 1)));
    }
    if (!outData) {
        // Nobody to free it: the view lives on in the caller's reference only.
        FreeCanObjViewsData(box);
    }
    return view;
}

MyObject* ChangeCanObject(MyObject* object, CanObjViewsData* data, int skip)
{
    // The box must be known to be live before data->controller is read below, so this test has to
    // stay first.
    if (skip != 0 || !object || !IsLiveBox(data))
        return nullptr;
    // Gives null for an empty box as well, such as the one made for an object without a registered
    // view.
    auto* view = dynamic_cast<BaseCanVC*>(data->controller.get());
    if (!view)
        return nullptr;
    return MapSingleton::getInstance()->UpdateCanObject(view, object, false);
}

void SetViewIsDoneWith(const std::shared_ptr<QorPlatform::AppKit::ViewController>& view)
{
    // Null and controllers of other classes fail the cast and are ignored.
    if (auto* base = dynamic_cast<BaseCanVC*>(view.get()))
        base->SetViewIsDoneWith();
}

void FreeCanObjViewsData(CanObjViewsData* data)
{
    {
        std::lock_guard<std::mutex> hold(BoxesLock());
        // The erase decides who deletes: if the same pointer is freed twice, the second call
        // erases nothing and returns.
        if (!data || LiveBoxes().erase(data) == 0)
            return;
    }
    // Deleted after the lock is released. Dropping the last reference to a view runs its
    // destructor, and code called from there may use the box functions without blocking on this
    // mutex.
    delete data;
}

// Returns a shared reference, so the view outlives the box if the caller keeps it.
std::shared_ptr<QorPlatform::AppKit::ViewController> ViewControllerOfCanObjViewsData(const CanObjViewsData* data)
{
    return IsLiveBox(data) ? data->controller : nullptr;
}

std::size_t LiveCanObjViewsDataCount()
{
    std::lock_guard<std::mutex> hold(BoxesLock());
    return LiveBoxes().size();
}

// The first call localizes the whole table, and later calls read the stored names, so they keep
// the language of that first call. Type 7 is not in the table: it gives nullopt with nilIfUnknown,
// otherwise the format filled in, in English "Can Object Type - 7".
std::optional<std::string> NameOfCanObjectByType(uint32_t type, bool nilIfUnknown)
{
    NameCache& cache = Names();
    std::lock_guard<std::recursive_mutex> hold(cache.lock);
    if (cache.names.empty())
        for (const auto& [id, english] : kTypeNames)
            cache.names.emplace(id, ProgramLocalizedString(english));
    if (auto it = cache.names.find(type); it != cache.names.end())
        return it->second;
    if (nilIfUnknown)
        return std::nullopt;
    return QorPlatform::Foundation::LocalizedStringWithFormat(ProgramLocalizedString("Can Object Type - %d"),
                                                              {Value(int64_t(type))});
}

std::optional<std::string> NameOfCanObject(const MyObject* object, bool nilIfUnknown, bool useEffectiveType)
{
    // A null object is treated as type 0, which the table lacks, so the result is the numbered
    // fallback or nullopt.
    if (!object)
        return nilIfUnknown ? std::nullopt : NameOfCanObjectByType(0, false);
    // With useEffectiveType an area or wrapper is named after what it contains; without it, after
    // its own type.
    const auto type = useEffectiveType ? ShapeListObjects::ObjectType(*object, EObjectType::SubType) : object->ObjectName();
    return NameOfCanObjectByType(uint32_t(type), nilIfUnknown);
}

std::string NameOfCanObjectForFilmstrip(const MyObject* object)
{
    // Returns a literal word, not a localized name, for a null object.
    if (!object)
        return "nullptr";
    std::wstring name = QorSoftware::Utf8ToUtf16(
        MyObject::GetFilmstripName(ShapeListObjects::ObjectType(*object, EObjectType::SubType), true));
    // Tests the object's own type, while the name above came from its effective type. An area thus
    // shows its part's name, with the suffix added when its applique method is not 0.
    if (object->ObjectName() == ShapeListObjects::ObjectTypes::Area) {
        const auto* area = dynamic_cast<const ShapeListObjects::IAreaPartsView*>(object);
        if (area && area->GetAppliqueMethod() != 0)
            name += L" Appliqu\u00E9";
    }
    return QorSoftware::Utf16ToUtf8(name.c_str());
}

// Works in two passes, since whether a name needs a number depends on the whole list. For types 3,
// 16, 3 the English items are "Running Stitch 1", "Satin Line" and "Running Stitch 2", tagged 0, 1
// and 2.
std::shared_ptr<QorPlatform::AppKit::Menu> MenuOfCanObjects(const ShapeListObjects::CShapeList& shapeList)
{
    auto menu = QorPlatform::Foundation::Make<QorPlatform::AppKit::Menu>();
    auto title = menu->AddItem(ProgramLocalizedString("Stitch Type..."), QorPlatform::Foundation::Selector());
    title->SetTag(-1);

    // A null entry or an entry without an object counts as type 0. It still gets an item, because
    // leaving it out would shift the tags of those after it away from their list indexes.
    auto typeOf = [](const std::shared_ptr<ShapeListObjects::MyObjectWrapper>& entry) {
        return entry && entry->object ? uint32_t(ShapeListObjects::ObjectType(*entry->object, EObjectType::SubType)) : 0u;
    };
    std::unordered_map<uint32_t, int64_t> counts, ordinals;
    for (const auto& entry : shapeList.entries())
        ++counts[typeOf(entry)];

    const std::string appliqueFabric = ProgramLocalizedString("Appliqu\xC3\xA9 Fabric");
    const std::string numbered = ProgramLocalizedString("%@ %d");
    int64_t index = 0;
    for (const auto& entry : shapeList.entries()) {
        const uint32_t type = typeOf(entry);
        // The menu uses its own wording for this type instead of the name from the cache.
        std::string name = type == uint32_t(ShapeListObjects::ObjectTypes::AppliqueDrawing)
                               ? appliqueFabric
                               : NameOfCanObjectByType(type, false).value_or(std::string());
        // A type that occurs once keeps its plain name. The ordinal is raised here, so numbering
        // starts at 1 and runs separately for each type.
        if (counts[type] >= 2)
            name = QorPlatform::Foundation::LocalizedStringWithFormat(numbered, {Value(name), Value(++ordinals[type])});
        auto item = menu->AddItem(name, QorPlatform::Foundation::Selector());
        item->SetTag(index++);
    }
    return menu;
}
