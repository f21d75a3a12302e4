/*
 * Finds one component of a path by running a state machine over its characters, afresh for each
 * request. Parse() keeps the current piece as an inclusive range, first to last, and the next
 * delimiter settles what that piece was: it is delivered if wanted, otherwise a new piece begins.
 * Pieces that the end of the text closes are settled after the loop. getFilename() and
 * getFilenameWithExtension() build on Parse(), while getDirectory() searches from the end by
 * itself.
 */
#include "Seamio/Services/UrlParse.h"

#include <algorithm>

namespace {
// Some states hold text whose role is still open: in Authority, "x" proves to be a user before ":"
// or "@", but a host before a separator.
enum State { Start, AfterRoot, AfterProtocol, Authority, Password, Host, Share, Path, Extension };
}

OMString UrlParse::retString(int first, int last) const
{
    // An empty piece has last == first - 1 and leaves here as the empty string.
    if (last < first || first < 0 || last >= m_Url.GetLength()) return OMString();
    return OMString(m_Url.str().substr(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first + 1)));
}

OMString UrlParse::Parse(int wanted)
{
    State state = Start;
    int first = 0;
    int last = -1;
    int fileFirst = 0;
    int fileLast = -1;
    const int length = m_Url.GetLength();

    auto deliver = [&] { return retString(first, last); };
    // Drops the delimiter at pos; the new piece stays empty until extend() adds a character.
    auto restartAfter = [&](int pos) {
        first = pos + 1;
        last = pos;
    };
    // Keeps the character at pos as the first one of the new piece.
    auto restartAt = [&](int pos) { first = last = pos; };
    auto extend = [&] { ++last; };

    for (int pos = 0; pos < length; ++pos) {
        char c = m_Url[pos];
        bool separator = c == '/' || c == '\\';
        if (c == '\\') m_Url.SetAt(pos, '/');
        switch (state) {
        case Start:
            if (c == ':') {
                // Delivery ends the parse at once, so a misplaced ":" further on does not affect a
                // component found before it.
                if (wanted == PROTOCOL) return deliver();
                restartAfter(pos);
                state = AfterProtocol;
            } else if (separator) {
                // With nothing collected this is a leading separator, as in "/c/dir"; in "c/dir"
                // the "c" is already the share.
                if (last < first) {
                    state = AfterRoot;
                } else {
                    if (wanted == SHARE) return deliver();
                    restartAfter(pos);
                    state = Path;
                }
            } else if (c == '.') {
                if (wanted == EXTENSION) {
                    restartAt(pos);
                    state = Extension;
                } else {
                    // A dot before any separator makes the whole text a path: "readme.txt" has no
                    // share, and its name is "readme".
                    if (wanted == FILENAME) fileLast = pos - 1;
                    extend();
                    state = Path;
                }
            } else if (c == '@') {
                if (wanted == USER) return deliver();
                restartAfter(pos);
                state = Host;
            } else {
                extend();
            }
            break;
        case AfterRoot:
            if (c == ':') return OMString();
            // The second separator in a row announces a user or host; a single one leads straight
            // to the share.
            if (separator) {
                restartAfter(pos);
                state = Authority;
            } else {
                restartAt(pos);
                state = Share;
            }
            break;
        case AfterProtocol:
            if (c == ':') return OMString();
            if (separator) {
                state = AfterRoot;
            } else {
                restartAt(pos);
                state = Share;
            }
            break;
        case Authority:
            if (c == ':') {
                if (wanted == USER) return deliver();
                restartAfter(pos);
                state = Password;
            } else if (separator) {
                if (wanted == HOST) return deliver();
                restartAfter(pos);
                state = Share;
            } else if (c == '@') {
                if (wanted == USER) return deliver();
                restartAfter(pos);
                state = Host;
            } else {
                extend();
            }
            break;
        case Password:
            if (c == ':' || separator) return OMString();
            if (c == '@') {
                if (wanted == PASSWORD) return deliver();
                restartAfter(pos);
                state = Host;
            } else {
                extend();
            }
            break;
        case Host:
            if (c == ':') return OMString();
            if (separator) {
                if (wanted == HOST) return deliver();
                restartAfter(pos);
                state = Share;
            } else {
                extend();
            }
            break;
        case Share:
            if (c == ':') return OMString();
            if (separator) {
                if (wanted == SHARE) return deliver();
                restartAfter(pos);
                state = Path;
            } else {
                extend();
            }
            break;
        case Path:
            if (c == ':') return OMString();
            if (separator) {
                // Every directory starts the name over. In "/c/dir/file.txt" the separator at 6
                // sets fileFirst to 7 and fileLast to 6, an empty range until the dot at 11 moves
                // fileLast to 10.
                if (wanted == FILENAME) {
                    restartAfter(pos);
                    fileFirst = pos + 1;
                    fileLast = pos;
                } else {
                    extend();
                }
            } else if (c == '.') {
                if (wanted == EXTENSION) {
                    // The dot belongs to the extension, and a later dot starts it again:
                    // "a.tar.gz" gives ".gz" here and "a.tar" as the name.
                    restartAt(pos);
                    state = Extension;
                } else {
                    fileLast = pos - 1;
                    extend();
                }
            } else {
                extend();
            }
            break;
        case Extension:
            if (c == ':') return OMString();
            if (c == '.') {
                restartAt(pos);
            } else {
                extend();
            }
            break;
        }
    }

    // A text that ends in AfterProtocol or Password is incomplete and gives the empty string.
    switch (state) {
    case Start:
    case AfterRoot:
    case Share:
        return wanted == SHARE ? deliver() : OMString();
    case Authority:
    case Host:
        return wanted == HOST ? deliver() : OMString();
    case Path:
        if (wanted == PATH) return deliver();
        if (wanted == FILENAME) {
            // If the path has no separator of its own, fileFirst is still 0 and first supplies the
            // start: 3 for "/c/file.txt".
            fileFirst = std::max(fileFirst, first);
            return fileLast >= fileFirst ? retString(fileFirst, fileLast) : OMString();
        }
        return OMString();
    case Extension:
        return wanted == EXTENSION ? deliver() : OMString();
    default:
        return OMString();
    }
}

OMString UrlParse::getFilename()
{
    OMString name = Parse(FILENAME);
    // Only a dot ends a name in Parse(), so "/c/dir/file" needs a temporary ".ext" to yield
    // "file". The extension is tested too because "/c/.profile" has an empty name but does have a
    // dot. m_Url is put back afterwards.
    if (name.IsEmpty() && getExtension().IsEmpty()) {
        OMString held = m_Url;
        m_Url += ".ext";
        name = Parse(FILENAME);
        m_Url = held;
    }
    return name;
}

OMString UrlParse::getFilenameWithExtension() { return getFilename() + getExtension(); }

OMString UrlParse::getDirectory() const
{
    // Index 0 is left out, so a leading separator alone gives no directory: "/file" yields the
    // empty string, "/c/dir/file.txt" yields "/c/dir".
    for (int i = m_Url.GetLength() - 1; i >= 1; --i) {
        char c = m_Url[i];
        if (c == '/' || c == '\\') return OMString(m_Url.str().substr(0, static_cast<std::size_t>(i)));
    }
    return OMString();
}
