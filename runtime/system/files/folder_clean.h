#pragma once
// Helpers beside the file utilities: emptying a folder tree of its files, the share path of a
// path on a network drive, and the text of the last system error.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

// Deletes the files of the folder (resolved like every file-utility path) and, with recurse, of
// its sub-folders; folders themselves stay. Stops at the first failure unless told to go on.
HRESULT DeleteFilesInFolder(const CString& folder, bool recurse, bool continueOnError);

// A path on a drive mapped to a network share becomes the share's path. This platform has no
// drive letters: every path is returned unchanged and true.
bool ToUncPath(CString& path);

// The text of the calling thread's last system error and its HRESULT.
void GetLastErrorText(CString& text, HRESULT& result);
void GetLastErrorMessage(CString& text);
