#pragma once
// The HTML property page of a design: the page template's tags replaced by the
// document's values, its sections kept, dropped or repeated per colour and stop.
// Pictures are attachments named in the page as "cid:<name>"; the caller decides how
// they are stored (files beside the page or data: URIs) with ResolveAttachments.
#include "Plugins/Previews/DrawDocument.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace QorSoftware::Previews {

struct Attachment {
    std::string mimeType;
    std::vector<std::uint8_t> data;
};
using Attachments = std::map<std::string, Attachment>;

// The page; the colour swatches are added to `attachments` (the design picture,
// "qorPreviewImage.png", is the caller's). With `coloursAssumed` (a file that stores no
// thread colours) the colour count and every colour say that they are assumed.
std::string GenerateHTMLPreview(const QORDrawDocument& document, Attachments& attachments,
                                bool coloursAssumed = false);
std::string GenerateHTMLPreview(const std::string& pageTemplate, const QORDrawDocument& document,
                                Attachments& attachments, bool coloursAssumed = false);
// The template the programs ship.
const std::string& PropertyPageTemplate();

void ReplaceDesignTags(std::string& text, const std::map<std::string, std::string>& tags);
// The inner text of the section when the template holds it exactly once; the whole
// section is then cut out and `position` is where it stood.
std::optional<std::string> ExtractSection(std::string& text, const std::string& name, std::size_t& position);
// &, <, >, " and ' as character references.
std::string EscapeHtml(const std::string& text);
// Each "cid:<name>" becomes the name's reference (a file name or a data: URI).
void ResolveAttachments(std::string& page, const std::map<std::string, std::string>& references);
// "data:<mime>;base64,..."
std::string DataUri(const Attachment& attachment);

// PNG bytes of a picture; empty when it cannot be encoded.
std::vector<std::uint8_t> PngBytes(const Graphics::CColourMap32bit& picture);

} // namespace QorSoftware::Previews
