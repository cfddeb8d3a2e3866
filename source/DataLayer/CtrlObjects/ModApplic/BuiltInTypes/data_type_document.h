#pragma once
// The reader of a source-code "DataType" document that the project model uses for the built-in
// types while the object XML translation has registered no creator of its own: it makes the
// structured type the document describes and inserts it into the parent unit's type container.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <string_view>

class SourceCodeUnit;

// S_OK, or a negative result with the reason in error (nothing is created then). The text is 8-bit
// text in the system code page; the encoding its declaration names is not relied on.
HRESULT CreateDataTypeFromDocument(std::string_view text, SourceCodeUnit& parent, CString& error);
