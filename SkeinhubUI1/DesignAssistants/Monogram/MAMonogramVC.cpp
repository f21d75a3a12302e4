/*
 * Builds the assistant's page for the monogram type, the letters and the envelope, and passes each
 * choice on to the shared MAModel. A type picked in the pop-up becomes a tag, the tag becomes a
 * flag value for the model, and the gallery is then refilled with the envelopes the model lists.
 * The refill ends by selecting an envelope and handing it to the model, just as a click in the
 * gallery does. The letters take no part in this path, since bindings carry them straight to the
 * model. Both layouts are looked up by name, so they have to be registered before a view is
 * loaded.
 */
#include "SkeinhubUI1/DesignAssistants/Monogram/MAMonogramVC.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/ArrayController.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/ScrollView.h"
#include "SkeinhubUI1/Core/SkeinhubUI1Locator.h"
#include "SkeinhubUI1/DesignAssistants/Monogram/MAModel.h"
#include "SkeinhubUI1/Viewers/GalleryView.h"

#include <mutex>

using namespace QorPlatform;
using Foundation::Value;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

// Reads the byte length of the first UTF-8 character from its lead byte. In "éa" the lead byte is
// 0xC3, so the result is 2, while "Ab" gives 1. A stray continuation byte (0x80 to 0xBF) counts as
// one byte. A sequence cut short is limited to the bytes present, so the result can be used as an
// offset into the text.
size_t FirstCharacterBytes(const std::string& text)
{
    if (text.empty())
        return 0;
    // Where char is signed, bytes from 0x80 up would be negative and pass as ASCII in the next
    // test without this cast.
    const auto lead = static_cast<unsigned char>(text[0]);
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return std::min(length, text.size());
}

// Lays out one gallery cell: at a side of 75 the picture gets 71 by 57 and the name the strip of
// 14 below it. The name follows the represented envelope by a binding, whereas the picture is only
// connected here and is filled by the observer in MAMonogramCVI::ViewDidLoad.
void BuildEnvelopeItem(AppKit::LayoutContext& ctx)
{
    const double side = MAMonogramVC::kItemSide;
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, side, side));
    auto image = ctx.Make<AppKit::ImageView>(Foundation::MakeRect(2, 16, side - 4, side - 18));
    image->SetIdentifier("envelopeImage");
    ctx.Connect("imageView", image);
    auto label = AppKit::TextField::Label("", Foundation::MakeRect(0, 0, side, 14));
    view->AddSubview(image);
    view->AddSubview(label);
    ctx.Bind(label, "value", ctx.Owner(), "representedObject.name");
    ctx.Connect("view", view);
}

void BuildMonogramPage(AppKit::LayoutContext& ctx)
{
    auto owner = ctx.Owner();
    AppKit::View& root = MAPageBaseVC::BuildPageFrame(ctx);
    root.AddSubview(AppKit::TextField::Label(ProgramLocalizedString("Type:"), Foundation::MakeRect(16, 444, 60, 20)));
    auto type = ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(80, 440, 250, 26));
    type->SetIdentifier("ctrlMonogramType");
    // The position of a title becomes its tag, and the tag indexes kTypeFlags, so the titles and
    // the flags must keep the same order and number. "Three letters, first and second small" is
    // tag 8 with flag 52 = 4 + 16 + 32: three letters, the first small, the second small.
    static const char* const kTypeTitles[] = {"One letter", "Two letters", "Two letters, first small",
                                              "Two letters, second small", "Three letters",
                                              "Three letters, first small", "Three letters, second small",
                                              "Three letters, third small", "Three letters, first and second small",
                                              "Three letters, first and third small",
                                              "Three letters, second and third small"};
    int64_t tag = 0;
    for (const char* title : kTypeTitles)
        type->AddItemWithTitle(ProgramLocalizedString(title))->SetTag(tag++);
    root.AddSubview(type);
    ctx.Connect("ctrlMonogramType", type);
    // The action below reads monogramTypeTag and not the pop-up it is sent, so it depends on this
    // binding to bring in the new tag.
    ctx.Bind(type, "selectedTag", owner, "monogramTypeTag");
    ctx.SetAction(type, "onMonogramTypeChanged:", owner);

    root.AddSubview(AppKit::TextField::Label(ProgramLocalizedString("Letters:"), Foundation::MakeRect(16, 408, 60, 20)));
    // The first letter has no enabled path because every type uses it; the other two fields follow
    // what the model says about the chosen type.
    const struct {
        const char* id;
        const char* keyPath;
        const char* enabledPath;
    } letters[] = {{"firstLetterTF", "self.model.firstLetter", nullptr},
                   {"secondLetterTF", "self.model.secondLetter", "self.model.hasSecondLetter"},
                   {"thirdLetterTF", "self.model.thirdLetter", "self.model.hasThirdLetter"}};
    double x = 80;
    for (const auto& l : letters) {
        auto field = ctx.Make<MASingleCharTextField>(Foundation::MakeRect(x, 406, 36, 24));
        field->SetIdentifier(l.id);
        root.AddSubview(field);
        AppKit::BindingOptions options;
        // Sends the text to the model while it is being typed, not only when editing ends.
        options.continuouslyUpdatesValue = true;
        ctx.Bind(field, "value", owner, l.keyPath, options);
        if (l.enabledPath)
            ctx.Bind(field, "enabled", owner, l.enabledPath);
        x += 44;
    }

    auto scroll = ctx.Make<AppKit::ScrollView>(Foundation::MakeRect(16, 16, MAPageBaseVC::kControlsWidth - 16, 380));
    auto gallery = ctx.Make<QorGalleryView>(Foundation::MakeRect(0, 0, MAPageBaseVC::kControlsWidth - 16, 380));
    gallery->SetIdentifier("ctrlEnvelopesGallery");
    scroll->SetDocumentView(gallery);
    root.AddSubview(scroll);
    ctx.Connect("ctrlEnvelopesGallery", gallery);
    ctx.SetAction(gallery, "onEnvelopeChanged:", owner);
}

// Either LoadView may come first, so both call this, and the once flag makes the first call
// register both layouts.
void RegisterMonogramLayouts()
{
    static std::once_flag once;
    std::call_once(once, [] {
        AppKit::RegisterLayout("MAMonogramVC", BuildMonogramPage);
        AppKit::RegisterLayout(MAMonogramCVI::kLayoutName, BuildEnvelopeItem);
    });
}

} // namespace

// These properties have getters only. An envelope without a picture yields a nil value instead of
// an ImageValue around a null image.
void MAEnvelopeItemModel::Describe(Foundation::ClassBuilder<MAEnvelopeItemModel>& c)
{
    c.Property("category", [](const MAEnvelopeItemModel& m) { return m.category; })
        .Property("name", [](const MAEnvelopeItemModel& m) { return m.name; })
        .Property("image", [](const MAEnvelopeItemModel& m) {
            return m.image ? Value(Foundation::Make<AppKit::ImageValue>(m.image)) : Value();
        });
}

void MAMonogramCVI::Describe(Foundation::ClassBuilder<MAMonogramCVI>& c)
{
    c.Outlet("imageView", &MAMonogramCVI::m_imageView);
}

void MAMonogramCVI::LoadView()
{
    RegisterMonogramLayouts();
    AppKit::LoadLayout(LayoutName(), shared_from_this());
}

void MAMonogramCVI::ViewDidLoad()
{
    CollectionViewItem::ViewDidLoad();
    // The observation is stored in the item itself, so its callback holds the item weakly; a
    // shared pointer there could keep the item alive through its own member.
    std::weak_ptr<MAMonogramCVI> weak = std::static_pointer_cast<MAMonogramCVI>(shared_from_this());
    // The initial call covers an envelope that was set before the view was loaded. An object of
    // another class, or none, clears the picture, so a reused cell does not keep an old one.
    m_represented = Foundation::Observe(shared_from_this(), "representedObject", Foundation::kObserveInitial,
                                        [weak](const Foundation::ObservedChange&) {
                                            auto self = weak.lock();
                                            if (!self)
                                                return;
                                            auto item = self->RepresentedObject().As<MAEnvelopeItemModel>();
                                            if (auto image = self->imageView())
                                                image->SetImage(item ? item->image : nullptr);
                                        });
}

// Cuts the text down to its first character by deleting the rest in the editor. Typing B after A
// gives "AB", of which {1, 1} is selected and deleted, so A stays; typing B in front of A leaves
// B. Empty text and a single character return early, which also ends any repeat call that the
// deletion causes.
void MASingleCharTextField::TextDidChange()
{
    auto editor = CurrentEditor();
    if (!editor)
        return;
    const std::string text = editor->Text();
    const size_t keep = FirstCharacterBytes(text);
    if (keep == 0 || keep >= text.size())
        return;
    editor->SetSelectedRange({keep, text.size() - keep});
    editor->DeleteForward();
}

// The names given here are the ones BuildMonogramPage binds and connects by, so a rename has to be
// made in both places.
void MAMonogramVC::Describe(Foundation::ClassBuilder<MAMonogramVC>& c)
{
    c.Property("monogramTypeTag", &MAMonogramVC::monogramTypeTag, &MAMonogramVC::setMonogramTypeTag)
        .Outlet("ctrlMonogramType", &MAMonogramVC::m_ctrlMonogramType)
        .Outlet("ctrlEnvelopesGallery", &MAMonogramVC::m_ctrlEnvelopesGallery)
        .Action("onMonogramTypeChanged:", &MAMonogramVC::onMonogramTypeChanged)
        .Action("onEnvelopeChanged:", &MAMonogramVC::onEnvelopeChanged);
}

std::string MAMonogramVC::title() const { return ProgramLocalizedString("Monogram"); }

void MAMonogramVC::LoadView()
{
    RegisterMonogramLayouts();
    QorAssistantPage::LoadView();
}

void MAMonogramVC::AwakeFromLayout()
{
    if (auto gallery = ctrlEnvelopesGallery()) {
        gallery->SetSizeForItem({kItemSide, kItemSide});
        gallery->SetClassForItem([] { return Foundation::Make<MAMonogramCVI>(); });
    }
}

// The model's type is turned into the tag before onMonogramTypeChanged writes the tag back. In the
// other order the page's old tag, 0 at first, would overwrite the type stored in the model.
void MAMonogramVC::activatePage()
{
    MAPageBaseVC::activatePage();
    if (model())
        selectTypeByFlag(model()->monogramType());
    onMonogramTypeChanged(ctrlMonogramType());
}

// Changes and announces the tag alone; the model learns of it through onMonogramTypeChanged.
void MAMonogramVC::setMonogramTypeTag(uint32_t tag)
{
    Foundation::SetObserved(*this, "monogramTypeTag", m_monogramTypeTag, tag);
}

// A tag beyond 10 falls back to tag 4, plain three letters, so the table is not read past its end.
int32_t MAMonogramVC::selectedTypeFlag() const
{
    return kTypeFlags[m_monogramTypeTag < std::size(kTypeFlags) ? m_monogramTypeTag : kThreeLettersTag];
}

// Searches kTypeFlags backwards from flag to tag, so 52 selects tag 8. Flags that are not in the
// table leave the tag as it was.
void MAMonogramVC::selectTypeByFlag(int32_t flags)
{
    for (uint32_t tag = 0; tag < std::size(kTypeFlags); ++tag)
        if (kTypeFlags[tag] == flags)
            return setMonogramTypeTag(tag);
}

void MAMonogramVC::onMonogramTypeChanged(const std::shared_ptr<Foundation::Object>&)
{
    if (!model())
        return;
    // The type goes first, because the gallery is to show the envelopes the model offers for the
    // new type.
    model()->setMonogramType(selectedTypeFlag());
    reloadEnvelopes();
}

void MAMonogramVC::reloadEnvelopes()
{
    auto gallery = ctrlEnvelopesGallery();
    if (!gallery || !model())
        return;
    QorGallerySections sections;
    Value chosen;
    for (const auto& category : model()->envelopeCategories()) {
        Foundation::ValueArray items;
        for (const auto& name : model()->envelopesByCategory(category)) {
            auto item = Foundation::Make<MAEnvelopeItemModel>();
            item->category = category;
            item->name = name;
            // Drawn from the catalogue by tools/make-envelope-pictures; none when missing.
            item->image = SkeinhubUI1Locator::ImageForResource(name, "png");
            items.push_back(Value(item));
            // The first envelope is taken as a fallback and replaced when the model's current one
            // turns up. With A, B and C listed and B current, the choice goes from A to B and
            // stays there.
            if (chosen.IsNil() || name == model()->envelopeName())
                chosen = items.back();
        }
        sections.push_back(QorGallerySectionModel::WithItems(category, std::move(items)));
    }
    gallery->SetSections(std::move(sections));
    gallery->ReloadData();
    // With no envelopes listed there is nothing to select, and the model keeps the envelope it
    // has.
    if (chosen.IsNil())
        return;
    gallery->SetSelectedItemNow(chosen, true);
    // Called directly so that the model also receives the fallback when its former envelope is not
    // among the new ones.
    onEnvelopeChanged(gallery);
}

// Takes the envelope from the gallery's selection and ignores the sender, so it serves both a
// click and the call from reloadEnvelopes. Without a selection the model is left alone.
void MAMonogramVC::onEnvelopeChanged(const std::shared_ptr<Foundation::Object>&)
{
    auto gallery = ctrlEnvelopesGallery();
    if (!gallery || !model())
        return;
    auto item = gallery->SelectedItem().As<MAEnvelopeItemModel>();
    if (item)
        model()->setEnvelope(item->name, item->category);
}
