#pragma once
// The creator of the system library's structured built-in types from the documents the program
// carries: each document is read by the data-type reader, in the storage's form, into a new type of
// the library.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <string_view>

class SourceCodeUnit;

// A new data type of the unit from a source-code DataType document, named as the document says (the
// name given until then): S_OK, or a failure with the reason in error and nothing created. The text
// is 8-bit text in the system code page.
HRESULT CreateBuiltInDataType(const CString& name, std::string_view text, SourceCodeUnit& parent,
                              CString& error);

// Makes the project model's loader of built-in types use CreateBuiltInDataType.
void RegisterBuiltInTypeCreator();
