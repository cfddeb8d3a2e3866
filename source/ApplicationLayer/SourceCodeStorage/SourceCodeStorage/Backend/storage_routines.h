#pragma once
// Small routines of the storage back end that its callers share: merging lists of objects without
// doubles, and a GUID taken from its text.

#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"

#include <algorithm>
#include <list>
#include <stdexcept>

// Appends to destination every pointer of source it does not hold yet, in the source's order.
template <class T> void MergeUnique(std::list<T*>& destination, const std::list<T*>& source) {
    for (T* item : source) {
        if (std::find(destination.begin(), destination.end(), item) != destination.end())
            continue;
        if (destination.size() >= destination.max_size())
            throw std::length_error("list too long");
        destination.push_back(item);
    }
}

// The GUID of the text (braces and surrounding white space allowed); all zero when the text is none.
void SetGuidFromText(GUID& guid, const CString& text);
