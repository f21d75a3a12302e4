/*
 * Keeps named pasteboards whose items map types to bytes, and lets those bytes arrive late. A type
 * can be declared without data; its first read goes through PasteboardItem::Provide, which asks
 * the owner or, for contents taken from outside, ForeignData. NewContents starts a new set of
 * contents and raises the change count, which a read compares before and after providing to notice
 * that the contents were replaced under it. Writes report through Changed, which stays quiet while
 * an owner is providing.
 */
#include "Platform/AppKit/Pasteboard.h"

#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/PropertyList.h"

#include <algorithm>

namespace QorPlatform::AppKit {

using Foundation::Log;
using Foundation::Url;
using Foundation::Value;

namespace {

std::map<std::string, std::shared_ptr<Pasteboard>>& Named()
{
    // Never deleted, so the map stays usable while other static objects are destroyed at exit.
    static auto* named = new std::map<std::string, std::shared_ptr<Pasteboard>>;
    return *named;
}

bool WithinCap(std::size_t size, const std::string& type)
{
    if (size <= kMaxPasteboardDataBytes)
        return true;
    Log("Pasteboard: %zu bytes of \"%s\" refused (more than %zu)\n", size, type.c_str(), kMaxPasteboardDataBytes);
    return false;
}

std::vector<uint8_t> ToBytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

std::optional<std::string> ReadText(const std::optional<std::vector<uint8_t>>& data)
{
    if (!data)
        return std::nullopt;
    return SanitisedUtf8(*data);
}

std::optional<Value> ReadList(const std::optional<std::vector<uint8_t>>& data)
{
    if (!data)
        return std::nullopt;
    return Foundation::ReadPropertyList(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
}

const char* OtherTextType(const std::string& type)
{
    return type == kPasteboardTypeString ? kStringPboardType : kPasteboardTypeString;
}

} // namespace

// ---- Items ----

std::vector<std::string> PasteboardItem::Types() const
{
    std::vector<std::string> types;
    for (const Entry& e : m_entries)
        types.push_back(e.type);
    return types;
}

PasteboardItem::Entry* PasteboardItem::Find(const std::string& type)
{
    for (Entry& e : m_entries)
        if (e.type == type)
            return &e;
    return nullptr;
}

const PasteboardItem::Entry* PasteboardItem::Find(const std::string& type) const
{
    return const_cast<PasteboardItem*>(this)->Find(type);
}

// An existing type is overwritten in place and keeps its position; clearing pending stops a later
// read from asking the owner for it. An empty type or too much data leaves the item as it was.
bool PasteboardItem::SetData(std::vector<uint8_t> data, const std::string& type)
{
    if (type.empty() || !WithinCap(data.size(), type))
        return false;
    if (Entry* e = Find(type)) {
        e->data = std::move(data);
        e->pending = false;
    } else {
        m_entries.push_back({type, std::move(data), false});
    }
    // An item not yet written has no pasteboard, so filling it announces nothing.
    if (auto pasteboard = m_pasteboard.lock())
        pasteboard->Changed();
    return true;
}

bool PasteboardItem::SetString(const std::string& utf8, const std::string& type) { return SetData(ToBytes(utf8), type); }

bool PasteboardItem::SetPropertyList(const Value& list, const std::string& type)
{
    const auto text = Foundation::WritePropertyList(list);
    return text && SetData(ToBytes(*text), type);
}

void PasteboardItem::Provide(Entry& entry)
{
    // Cleared before anyone is asked, so a provider that reads the same type back does not set off
    // a second request, and a type that nobody could supply is not asked for again.
    entry.pending = false;
    auto pasteboard = m_pasteboard.lock();
    if (!pasteboard)
        return;
    // A copy: the owner may add types, and a growing m_entries would move the entry this name
    // lives in.
    const std::string type = entry.type;
    if (pasteboard->m_foreign) {
        auto data = pasteboard->ForeignData(MimeTypeForPasteboardType(type));
        if (!data && IsTextType(type))
            data = pasteboard->ForeignData(kMimePlainText);
        if (data)
            if (Entry* e = Find(type))
                e->data = std::move(*data);
        return;
    }
    pasteboard->ProvideFromOwner(type);
}

std::optional<std::vector<uint8_t>> PasteboardItem::DataForType(const std::string& type)
{
    Entry* e = Find(type);
    if (!e)
        return std::nullopt;
    if (e->pending) {
        auto pasteboard = m_pasteboard.lock();
        const int64_t count = pasteboard ? pasteboard->ChangeCount() : 0;
        Provide(*e);
        // An owner that replaced the contents while providing gave nothing for this read.
        if (pasteboard && pasteboard->ChangeCount() != count)
            return std::nullopt;
        // Providing may have added entries and moved the old ones, so the earlier pointer is not
        // used again.
        e = Find(type);
        if (!e)
            return std::nullopt;
    }
    return e->data;
}

std::optional<std::string> PasteboardItem::StringForType(const std::string& type) { return ReadText(DataForType(type)); }

std::optional<Value> PasteboardItem::PropertyListForType(const std::string& type) { return ReadList(DataForType(type)); }

std::string PasteboardItem::AvailableTypeFromArray(const std::vector<std::string>& types) const
{
    for (const std::string& t : types)
        if (Find(t))
            return t;
    return {};
}

// ---- Pasteboards ----

Pasteboard& Pasteboard::General()
{
    // Keeps its own reference, so the object returned stays valid even after ReleaseGlobally takes
    // the name out of the map.
    static const std::shared_ptr<Pasteboard> general = WithName(kGeneralPasteboardName);
    return *general;
}

std::shared_ptr<Pasteboard> Pasteboard::WithName(const std::string& name)
{
    auto& named = Named();
    auto& slot = named[name];
    if (!slot)
        slot = Foundation::Make<Pasteboard>(name);
    return slot;
}

std::shared_ptr<Pasteboard> Pasteboard::WithUniqueName()
{
    static uint64_t next = 0;
    std::string name;
    // Skips names already taken through WithName: if QorPboard-1 exists, the first call gives
    // QorPboard-2.
    do
        name = "QorPboard-" + std::to_string(++next);
    while (Named().count(name));
    return WithName(name);
}

void Pasteboard::ReleaseGlobally()
{
    auto& named = Named();
    const auto it = named.find(m_name);
    // The name may since have gone to another pasteboard, which must keep it. Erasing can drop the
    // last reference to this object, so no member may be used after it.
    if (it != named.end() && it->second.get() == this)
        named.erase(it);
}

void Pasteboard::Changed()
{
    if (m_changeHandler && m_providing == 0)
        m_changeHandler(*this);
}

// Leaves the call to Changed to its callers. The former owner is told last, when items, owner and
// count are already the new ones, and is not told when it takes over from itself.
int64_t Pasteboard::NewContents(const std::shared_ptr<Foundation::Object>& owner)
{
    const auto previous = m_owner.lock();
    m_items.clear();
    m_foreign.reset();
    m_owner = owner;
    // A weak m_owner cannot tell an owner that has gone from one that never was; ProvideFromOwner
    // logs only the first case.
    m_hasOwner = owner != nullptr;
    ++m_changeCount;
    if (previous && previous != owner) {
        if (auto* o = dynamic_cast<PasteboardOwner*>(previous.get()))
            o->PasteboardChangedOwner(*this);
        else if (previous->RespondsTo(Foundation::Sel("pasteboardChangedOwner:")))
            previous->Perform(Foundation::Sel("pasteboardChangedOwner:"), Value(std::static_pointer_cast<Object>(shared_from_this())));
    }
    return m_changeCount;
}

int64_t Pasteboard::ClearContents()
{
    const int64_t count = NewContents(nullptr);
    Changed();
    return count;
}

int64_t Pasteboard::DeclareTypes(const std::vector<std::string>& types, const std::shared_ptr<Foundation::Object>& owner)
{
    // The count goes up once, here; AddTypes leaves it alone and announces the change.
    NewContents(owner);
    return AddTypes(types, owner);
}

// A null owner leaves the present one in charge. Types already there keep their data, and new ones
// start pending.
int64_t Pasteboard::AddTypes(const std::vector<std::string>& types, const std::shared_ptr<Foundation::Object>& owner)
{
    if (owner) {
        m_owner = owner;
        m_hasOwner = true;
    }
    PasteboardItem& item = FirstItem();
    for (const std::string& t : types)
        if (!t.empty() && !item.Find(t))
            item.m_entries.push_back({t, std::nullopt, true});
    Changed();
    return m_changeCount;
}

PasteboardItem& Pasteboard::FirstItem()
{
    if (m_items.empty()) {
        auto item = Foundation::Make<PasteboardItem>();
        item->m_pasteboard = std::static_pointer_cast<Pasteboard>(shared_from_this());
        m_items.push_back(item);
    }
    return *m_items.front();
}

bool Pasteboard::WriteItems(const std::vector<std::shared_ptr<PasteboardItem>>& items)
{
    // All are checked before the first is attached, so a refusal changes nothing. Accepted items
    // join those already present, and the change count stays as it is.
    for (const auto& item : items)
        if (!item || !item->m_pasteboard.expired())
            return false; // an item belongs to one pasteboard
    const auto self = std::static_pointer_cast<Pasteboard>(shared_from_this());
    for (const auto& item : items) {
        item->m_pasteboard = self;
        m_items.push_back(item);
    }
    Changed();
    return true;
}

bool Pasteboard::WriteFileUrls(const std::vector<Url>& urls)
{
    std::vector<std::shared_ptr<PasteboardItem>> items;
    for (const Url& url : urls) {
        auto item = Foundation::Make<PasteboardItem>();
        // Filled before it is attached, so the handler is not called per URL but once at the end,
        // from WriteItems.
        item->SetString(url.AbsoluteString(), kPasteboardTypeFileURL);
        items.push_back(item);
    }
    return WriteItems(items);
}

bool Pasteboard::SetData(std::vector<uint8_t> data, const std::string& type)
{
    return FirstItem().SetData(std::move(data), type);
}

bool Pasteboard::SetString(const std::string& utf8, const std::string& type) { return FirstItem().SetString(utf8, type); }

bool Pasteboard::SetPropertyList(const Value& list, const std::string& type)
{
    return FirstItem().SetPropertyList(list, type);
}

void Pasteboard::ProvideFromOwner(const std::string& type)
{
    const auto owner = m_owner.lock();
    if (!owner) {
        if (m_hasOwner)
            Log("Pasteboard: the owner of \"%s\" has gone; the type reads as absent\n", type.c_str());
        return;
    }
    auto* provider = dynamic_cast<PasteboardOwner*>(owner.get());
    if (!provider)
        return;
    // A counter rather than a flag because calls nest: a read through DesktopDataForMimeType
    // brings it to 2. Catching every exception below makes sure the decrement is reached.
    ++m_providing;
    try {
        provider->ProvideDataForType(*this, type);
    } catch (const std::exception& e) {
        Log("Pasteboard: providing \"%s\" failed: %s\n", type.c_str(), e.what());
    } catch (...) {
        Log("Pasteboard: providing \"%s\" failed\n", type.c_str());
    }
    --m_providing;
}

std::vector<std::string> Pasteboard::Types() const
{
    std::vector<std::string> types;
    if (!m_items.empty())
        types = m_items.front()->Types();
    // A file URL in any item counts here, while the other types come from the first item only.
    const bool files = std::any_of(m_items.begin(), m_items.end(),
                                   [](const auto& item) { return item->Find(kPasteboardTypeFileURL) != nullptr; });
    if (files)
        for (const char* t : {kPasteboardTypeFileURL, kURLPboardType, kFilenamesPboardType})
            if (std::find(types.begin(), types.end(), t) == types.end())
                types.push_back(t);
    return types;
}

std::string Pasteboard::AvailableTypeFromArray(const std::vector<std::string>& types) const
{
    const auto have = Types();
    for (const std::string& t : types)
        if (std::find(have.begin(), have.end(), t) != have.end())
            return t;
    return {};
}

std::vector<Url> Pasteboard::FileUrls()
{
    std::vector<Url> urls;
    // Walks a copy, since reading a text may run a provider that changes m_items. Items whose text
    // does not parse as a URL are left out.
    for (const auto& item : std::vector<std::shared_ptr<PasteboardItem>>(m_items))
        if (item->Find(kPasteboardTypeFileURL))
            if (const auto text = item->StringForType(kPasteboardTypeFileURL))
                if (auto url = Url::UrlWithString(*text))
                    urls.push_back(std::move(*url));
    return urls;
}

std::optional<std::vector<uint8_t>> Pasteboard::DataForType(const std::string& type)
{
    // Built from the file URLs of all items rather than read from one entry: kFilenamesPboardType
    // gives a property list of paths, the others just the first URL. With no file URL, the lookup
    // goes on as for other types.
    if (IsUriListType(type)) {
        const auto urls = FileUrls();
        if (!urls.empty()) {
            if (type != kFilenamesPboardType)
                return ToBytes(urls.front().AbsoluteString());
            Foundation::ValueArray paths;
            for (const Url& url : urls)
                if (url.IsFileUrl())
                    paths.push_back(Value(url.path));
            const auto text = Foundation::WritePropertyList(Value(std::move(paths)));
            return text ? std::optional(ToBytes(*text)) : std::nullopt;
        }
    }
    const auto items = m_items; // a provider may change the list
    // The first item that has the type decides, even if its data turns out to be absent.
    for (const auto& item : items)
        if (item->Find(type))
            return item->DataForType(type);
    // Either text type can stand in for the other, but only when no item has the one asked for.
    if (IsTextType(type))
        for (const auto& item : items)
            if (item->Find(OtherTextType(type)))
                return item->DataForType(OtherTextType(type));
    return std::nullopt;
}

std::optional<std::string> Pasteboard::StringForType(const std::string& type) { return ReadText(DataForType(type)); }

std::optional<Value> Pasteboard::PropertyListForType(const std::string& type) { return ReadList(DataForType(type)); }

std::optional<std::vector<uint8_t>> Pasteboard::ForeignData(const std::string& mime)
{
    // Held here so that contents replaced during the fetch stay alive until it returns. The
    // announced size is checked first to avoid fetching too much, then the size of the bytes that
    // came, which may differ.
    const auto contents = m_foreign;
    if (!contents || !WithinCap(contents->SizeOfMimeType(mime), mime))
        return std::nullopt;
    auto data = contents->DataForMimeType(mime);
    if (data && !WithinCap(data->size(), mime))
        return std::nullopt;
    return data;
}

void Pasteboard::TakeForeignContents(const std::shared_ptr<ForeignContents>& contents)
{
    NewContents(nullptr);
    if (!contents)
        return;
    // Set only after NewContents, which resets it. Null contents have already returned, leaving
    // the pasteboard empty.
    m_foreign = contents;
    std::vector<std::string> types;
    bool uriList = false;
    for (const std::string& mime : contents->MimeTypes()) {
        const auto type = PasteboardTypeForMimeType(mime);
        if (!type)
            continue;
        if (IsUriListType(*type)) {
            uriList = true;
        } else if (std::find(types.begin(), types.end(), *type) == types.end()) {
            types.push_back(*type);
        }
    }
    // Has to come before FirstItem below: the file items are made first, and the remaining types
    // then join the first of them. Two files and a text give item 0 a URL and a pending text, and
    // item 1 only a URL.
    if (uriList) {
        // File lists are read now: they make the items.
        if (const auto list = ForeignData(kMimeUriList)) {
            const auto urls = ParseUriList(std::string_view(reinterpret_cast<const char*>(list->data()), list->size()));
            const auto self = std::static_pointer_cast<Pasteboard>(shared_from_this());
            for (const Url& url : urls) {
                auto item = Foundation::Make<PasteboardItem>();
                item->m_entries.push_back({kPasteboardTypeFileURL, ToBytes(url.AbsoluteString()), false});
                item->m_pasteboard = self;
                m_items.push_back(item);
            }
        }
    }
    // Left pending: Provide fetches each type through ForeignData when it is first read.
    if (!types.empty()) {
        PasteboardItem& item = FirstItem();
        for (const std::string& t : types)
            item.m_entries.push_back({t, std::nullopt, true});
    }
}

std::vector<std::string> Pasteboard::DesktopMimeTypes() const
{
    std::vector<std::string> mimes;
    const auto add = [&](const std::string& mime) {
        if (std::find(mimes.begin(), mimes.end(), mime) == mimes.end())
            mimes.push_back(mime);
    };
    // Several types can share a MIME type, so add drops repeats. A text type is offered as plain
    // text as well.
    for (const std::string& type : Types()) {
        add(MimeTypeForPasteboardType(type));
        if (IsTextType(type))
            add(kMimePlainText);
    }
    return mimes;
}

std::optional<std::vector<uint8_t>> Pasteboard::DesktopDataForMimeType(const std::string& mime)
{
    // Raised for the whole read, so data filled in on the way is not announced as a change.
    ++m_providing;
    std::optional<std::vector<uint8_t>> data;
    if (mime == kMimeUriList) {
        // File URLs go out as a list; failing them, a single stored URL is ended with CR LF, the
        // line ending of a URI list.
        const auto urls = FileUrls();
        if (!urls.empty())
            data = ToBytes(FormatUriList(urls));
        else if (auto url = StringForType(kURLPboardType))
            data = ToBytes(*url + "\r\n");
    } else if (mime == kMimePlainText) {
        data = DataForType(kPasteboardTypeString);
    } else if (const auto type = PasteboardTypeForMimeType(mime)) {
        data = DataForType(*type);
        // A type without a row may have been written under its own name.
        if (!data)
            for (const std::string& t : Types())
                if (MimeTypeForPasteboardType(t) == mime) {
                    // The first type that matches settles it, even when it yields nothing.
                    data = DataForType(t);
                    break;
                }
    }
    --m_providing;
    return data;
}

} // namespace QorPlatform::AppKit
