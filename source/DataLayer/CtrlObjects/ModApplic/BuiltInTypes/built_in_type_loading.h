#pragma once
// Loading the structured built-in types of the system library from the documents the program
// carries: each document's check sum is verified, the type is created in the system library, its
// hardware I/O and signal-parameter components are marked, and it counts as loaded completely.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <string>

class SourceCodeUnit;

// What creates a type from its document under a parent unit: the object XML translation registers
// its data-type reader. Without one nothing is loaded.
class IBuiltInTypeCreator {
public:
    virtual ~IBuiltInTypeCreator() = default;
    // A negative result fails the row; error receives the reason.
    virtual HRESULT CreateFromXML(const CString& name, SourceCodeUnit& parent, const std::u16string& text,
                                  CString& error) = 0;
};
void SetBuiltInTypeCreator(IBuiltInTypeCreator* creator);

// Loads every row of the resource table into the system library, which must exist; a failing row is
// logged and skipped. S_OK, or E_OUTOFMEMORY when a document's text could not be converted (the rows
// before it stay loaded). Components whose type was loaded after them are bound at the end.
HRESULT LoadBuiltInTypes();
