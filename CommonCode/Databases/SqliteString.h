#pragma once
// One text made by SQLite's printf-style formatter, freed with sqlite3_free. Only fixed
// texts of our own (schema names) and numbers go through it: outside values are bound.
#include <sqlite3.h>

namespace QorSoftware::Data {

class SqliteString {
public:
    SqliteString() = default;
    ~SqliteString() { sqlite3_free(m_text); }
    SqliteString(const SqliteString&) = delete;
    SqliteString& operator=(const SqliteString&) = delete;

    // Replaces (and frees) the text held before; null when SQLite cannot allocate it.
    const char* format(const char* format, ...);

    const char* get() const { return m_text; }
    explicit operator bool() const { return m_text != nullptr; }

private:
    char* m_text = nullptr;
};

} // namespace QorSoftware::Data
