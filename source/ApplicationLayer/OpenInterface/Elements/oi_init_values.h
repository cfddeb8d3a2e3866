#pragma once
// The instance-specific initial values of a single type (an application's root module, a single
// control module, a program, a diagram) in documents: the "InitValues" element read as a whole list
// or for one instance path, written for the whole type or for one instance, and the resolution of
// the type an application path names.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <string>

class MessageBucket;
class OIComponent;
class OpenIF;
class POUType;
class SourceCodeUnit;
class XMLTextWriter;
namespace platform::xml {
class Node;
}

// The list road: a new collection for the owner from the element's children, in document order,
// whatever their names ("POUPath", "Name", "Value"; a path equal to the previous child's joins its
// entry, another finds its entry without regard to case). All or nothing: at a path that is no
// instance path the bucket gets an error naming ownerPath and that path, and the owner keeps its
// values. A reusable owner takes nothing.
void ReadInitValues(const OIComponent& component, const platform::xml::Node& element, POUType& owner,
                    const CString& ownerPath, MessageBucket& bucket);

// The single type that an application's path names: the empty path the root module's type; a first
// item that names a single control module, program or diagram directly in the root module that
// instance's type (the item is taken off the path); otherwise the root module's type, the path left.
POUType* ResolveInstanceTypePath(SourceCodeUnit* application, CString& path);

// The automation operations; messages receives the messages document.
HRESULT SetAllInstancesInitVals(OpenIF* scope, const CString& pathToParent, const CString& content,
                                std::u16string* messages);
HRESULT SetOneInstanceInitVals(OpenIF* scope, const CString& instancePath, const CString& content,
                               std::u16string* messages);
// The values of the single type at the path (which must name no further instance), or of one
// instance path inside it (OI_E_PATH when it has none), deleted after the type's checks.
HRESULT DeleteAllInstancesInitVals(OpenIF* scope, const CString& pathToParent);
HRESULT DeleteOneInstanceInitVals(OpenIF* scope, const CString& instancePath);
// The values of an instance path (and of the paths below it) move to the new path, which must lie in
// the same single type; a path without values moves nothing and succeeds.
HRESULT RenameInstanceDataPath(OpenIF* scope, const CString& oldPath, const CString& newPath);
// Every value of the single type at the path; 1 and nothing written for a library.
HRESULT GetAllInstancesInitVals(OpenIF* scope, const CString& pathToParent, XMLTextWriter& writer);
// The values of one instance path; 1 and nothing written when it has none, or for a library.
HRESULT GetOneInstanceInitVals(OpenIF* scope, const CString& instancePath, XMLTextWriter& writer);
