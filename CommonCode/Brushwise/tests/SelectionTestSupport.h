#pragma once
// A document over a tree built from its one-line text, and a log of the document-did-
// change notifications (flags, and whether the sender was the selection facet).
#include "Brushwise/Application/Document.h"
#include "Brushwise/Application/Notifications.h"
#include "Brushwise/Draw/DumpStructure.h"
#include "DrawTreeBuilder.h"

#include <string>
#include <vector>

namespace QorSoftware::Brushwise::TestSupport {

struct DocumentOverTree {
    explicit DocumentOverTree(const std::string& tree) : document(MakeDocument())
    {
        document->RootNode().Set(BuildTree(tree));
    }
    ISelection& Selection() { return document->Selection(); }
    CRoot& Root() { return *document->RootNode().Get(); }
    std::string Dump() const { return DumpStructure(*document->RootNode().GetAsNode(), true, false); }
    // The n-th node of the pre-order walk, the root being 0.
    CNode& Nth(unsigned n)
    {
        for (CNode& node : NodeRange(Root()))
            if (n-- == 0)
                return node;
        throw std::out_of_range("no such node");
    }

    std::unique_ptr<IDocument> document;
};

class ChangeLog {
public:
    explicit ChangeLog(const IDocument& document) : m_facet(&const_cast<IDocument&>(document).Selection())
    {
        m_token = g_ntfyDocumentDidChange.AddObserver([this](IDocument*, const DocumentChangeFlags& flags, void* sender) {
            std::string text = "{";
            for (EDocumentChangeFlag f : flags.Values())
                text += std::to_string(static_cast<int>(f));
            text += "}";
            if (sender != static_cast<void*>(m_facet))
                text += "?";
            entries.push_back(text);
            senders.push_back(sender);
        });
    }
    ~ChangeLog() { g_ntfyDocumentDidChange.RemoveObserver(m_token); }
    std::string Joined() const
    {
        std::string all;
        for (const std::string& e : entries)
            all += e;
        return all;
    }

    std::vector<std::string> entries;
    std::vector<void*> senders;

private:
    ISelection* m_facet;
    DocumentDidChangeCentre::Token m_token{};
};

} // namespace QorSoftware::Brushwise::TestSupport
