#pragma once
// The name changer's template: a plain embroidery and a lettering in the test font on the
// horizontal block envelope, in one design list.
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "EmbroideryEditing/tests/support/LetteringFonts.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"
#include "Fundamentals/TextEncodings.h"

#include <memory>
#include <string>

namespace NameChangerDesigns {

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;

inline std::shared_ptr<CLettering> BlockLettering(const std::wstring& text, int alignment)
{
    std::shared_ptr<CLettering> l = CLettering::CreateElement();
    l->SetUUID(Utf8ToUtf16(LetteringFonts::kFontUUID), CLettering::FontLettering);
    l->SetLetterEnvelope({22, true, 0});
    LetteringProperties p;
    l->GetLetterProperties(p);
    p.letters = text;
    p.alignment = alignment;
    p.letterSize = 250;
    l->SetLetterProperties(p);
    return l;
}

struct Template {
    std::shared_ptr<CDesignElementList> list = std::make_shared<CDesignElementList>();
    std::shared_ptr<CLettering> lettering;
};

inline Template MakeTemplate(const std::wstring& text = L"Abc", int alignment = 1)
{
    Template t;
    t.list->Add(QorTest::TestEmbroidery({0, 200}));
    t.lettering = BlockLettering(text, alignment);
    t.list->Add(t.lettering);
    return t;
}

// The lettering of a made embroidery (the second element).
inline std::shared_ptr<CLettering> LetteringOf(const CDesignElementList& list)
{
    return std::dynamic_pointer_cast<CLettering>(list.CShDesignAt(1));
}

} // namespace NameChangerDesigns
