#pragma once
// The name changer: one embroidery per line of a names text, each a copy of the template
// design whose lettering shows that name, kept at its alignment point. Embroideries are
// made when first asked for and kept by (name, text) across edits of the names text.
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "EmbroideryEditing/NameChanger/LetteringAligner.h"
#include "EmbroideryEditing/NameChanger/NameChangerExport.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/NotificationCentre.h"
#include "Fundamentals/Optional.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}

namespace QorSoftware::EmbroideryEditing {

enum ENameChangerEvent : int { eEmbroideryCountChanged = 0, eCurrentEmbroideryChanged = 1 };

struct NameChangerEvents {
    std::set<ENameChangerEvent> events;
};

class INameChanger {
public:
    struct NameWithEmbroidery {
        std::wstring name;
        std::wstring text;
        std::shared_ptr<CDesignElementList> design;
        // 0 not made yet, 1 no embroidery (empty or white-space name), 2 made.
        int state = 0;
    };

    struct NamePair {
        std::wstring name;
        std::wstring text;
        friend bool operator==(const NamePair&, const NamePair&) = default;
        friend auto operator<=>(const NamePair&, const NamePair&) = default;
    };

    struct DesignsForPreview {
        std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> designs;
        int width = 0;
        int height = 0;
        int colourCount = 0;
        int stitchCount = 0;
        optional<CommonTypes::RectI> outOfHoop;
    };

    struct NotificationFnIndex {
        uint64_t value = 0;
        friend auto operator<=>(const NotificationFnIndex&, const NotificationFnIndex&) = default;
    };

    using Centre = CNotificationCentre<void(NameChangerEvents)>;
    using NotificationFn = std::function<void()>;
    using FireFn = std::function<void(NotificationFnIndex)>;

    virtual ~INameChanger() = default;
    virtual DesignsForPreview GenerateDesignsForPreview(const NameWithEmbroidery& item,
                                                        optional<CommonTypes::RectI> hoop) = 0;
    virtual void SetNotificationFireFunction(FireFn fire) = 0;
    virtual std::shared_ptr<NotificationFn> GetNotificationFunction(NotificationFnIndex index) = 0;
    virtual void ReleaseNotificationFunction(NotificationFnIndex index) = 0;
    virtual void UseNotificationCentre(const std::function<void(Centre&)>& use) = 0;
    virtual void SetTextLineEndingCharacters(std::vector<std::wstring> sequences) = 0;
    virtual void SetLineDelimiters(std::wstring delimiters) = 0;
    virtual void SetNamesText(std::wstring text) = 0;
    virtual size_t GetNumberOfValidEmbroideries() = 0;
    virtual size_t GetNameEmbroideriesCount() const = 0;
    virtual size_t GetCurrentEmbroideryIndex() const = 0;
    virtual optional<NameWithEmbroidery> GetEmbroideryAtIndex(size_t index) = 0;
    virtual void SetTemplateDesign(std::shared_ptr<CDesignElementList> design) = 0;
    virtual std::shared_ptr<CDesignElementList> GetTemplateDesign() const = 0;
    virtual void SetLetteringInTemplate(std::shared_ptr<CLettering> lettering) = 0;
    virtual std::vector<std::wstring> GetNames() const = 0;
    virtual void SetCurrentEmbroideryToNext() = 0;
    virtual void SetCurrentEmbroideryToPrevious() = 0;
    virtual bool TrySettingCurrentEmbroideryByLineIfValid(size_t line) = 0;
    virtual bool CanChangeCurrentEmbroideryToNext() = 0;
    virtual bool CanChangeCurrentEmbroideryToPrevious() = 0;
    virtual std::unique_ptr<INameChangerExport> MakeNameChangerExport() = 0;
    virtual bool NameIsEmptyOrWhitespaceOnly(const std::wstring& s) = 0;
};

std::unique_ptr<INameChanger> MakeNameChanger();

// What the names replace: the design list and its one selected ordinary lettering
// (not a super design). Both empty unless the list holds exactly one such element.
struct NameChangerSource {
    std::shared_ptr<CDesignElementList> designs;
    std::shared_ptr<CLettering> lettering;
};
NameChangerSource GetNameChangerSource(const std::shared_ptr<CDesignElementList>& designs);

// An aligner that reads the lettering's properties and its block rectangle.
CLetteringAligner<CLettering, LetteringProperties> MakeLetteringAligner(std::shared_ptr<CLettering> lettering);

// The names of a text, one per line: every line-ending sequence, in the order given, ends
// a line; empty lines stay, an empty text has none. Characters of the text never act as
// line ends themselves, so any code point may stand in a name.
std::vector<std::wstring> SplitNamesText(const std::wstring& text, const std::vector<std::wstring>& sequences);
// The lettering text of a name: broken into two lines at the last occurrence of the
// delimiter (both lines trimmed of spaces), then every run of spaces holding a tab made one
// space. An empty delimiter breaks nothing and trims nothing.
std::wstring LetteringTextOfName(const std::wstring& name, const std::wstring& delimiter);

} // namespace QorSoftware::EmbroideryEditing
