#pragma once
// Versioned unit names ("BasicLib 1.0-2") and the parts of a file path, read alike by the storage and
// the open interface.

#include "runtime/base/cstring.h"
#include "source/DataLayer/CtrlObjects/ModApplic/version.h"

// A name, a blank and a version major.minor-revision (or major.minor/revision), each part at least
// one character.
bool IsVersionedName(const CString& text);

// The version of a versioned name ("Lib 2.1-0" gives 2.1-0), the name keeping the text before the
// blank without blanks at its ends; a name of another form stays and gives the version 1.0-0.
CVersion SplitVersionedName(CString& name);

// Folder up to and including its last delimiter ("\", "/", ":", ">", "]" or "%"), name, and the
// extension after the path's last full stop.
void SplitFilePath(const CString& path, CString& folder, CString& name, CString& extension);
