#pragma once
// Deletes what a container of owning pointers points to, for a for-each over it;
// a null pointer is left alone.
struct QORDeleteObject {
    template <class T>
    void operator()(T const* object) const
    {
        delete object;
    }
};
