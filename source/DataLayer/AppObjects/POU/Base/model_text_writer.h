#pragma once
// The code-text writer of the compiler as the model writes block-structured texts with it (the
// workspace file): identifiers, string literals, blanks, separators and blocks, one item per line
// with indentation. The compiler registers it at its set-up; without it nothing can be written.

#include "runtime/base/cstring.h"

class IModelTextWriter {
public:
    virtual ~IModelTextWriter() = default;
    // One item per line with indentation; false when the file cannot be opened.
    virtual bool OpenFile(const CString& path) = 0;
    virtual void CloseFile() = 0;
    virtual void PutText(const char* identifier) = 0;
    virtual void PutStringLiteral(const CString& text) = 0;
    virtual void PutBlank() = 0;
    virtual void PutSeparator() = 0;
    virtual void PutBlockBegin() = 0;
    virtual void PutBlockEnd() = 0;
};
void SetModelTextWriter(IModelTextWriter* writer);
IModelTextWriter* GetModelTextWriter();
