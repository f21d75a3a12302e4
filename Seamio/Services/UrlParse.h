#pragma once
// Splits a virtual-file-system path: [protocol:][//[user[:password]@]host/]share/path,
// with the file name and extension inside the path. "/" and "\" are both
// separators; a parse rewrites every backslash it passes over to "/".
#include "Seamio/Framework/OMString.h"

class UrlParse {
public:
    enum Component { PROTOCOL = 0, USER, PASSWORD, HOST, SHARE, PATH, FILENAME, EXTENSION };

    UrlParse() = default;
    UrlParse(const char* url) : m_Url(url) {}
    UrlParse(const OMString& url) : m_Url(url) {}
    virtual ~UrlParse() = default;

    OMString getM_Url() const { return m_Url; }
    void setM_Url(const OMString& url) { m_Url = url; }

    // The empty string stands for a missing component and for a malformed text.
    OMString Parse(int component);
    OMString getProtocol() { return Parse(PROTOCOL); }
    OMString getUser() { return Parse(USER); }
    OMString getPwd() { return Parse(PASSWORD); }
    OMString getHost() { return Parse(HOST); }
    OMString getShare() { return Parse(SHARE); }
    OMString getPath() { return Parse(PATH); }
    OMString getExtension() { return Parse(EXTENSION); }
    // A last element without a "." is a file name of its own.
    OMString getFilename();
    OMString getFilenameWithExtension();
    OMString getDirectory() const;
    OMString retString(int first, int last) const;

private:
    OMString m_Url;
};
