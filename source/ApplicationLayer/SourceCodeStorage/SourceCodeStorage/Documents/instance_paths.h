#pragma once
// The full dotted paths by which the storage names types and instances across the project ("App1.CM1",
// "Lib1 1.0-0.FB1"), and the way back from an instance path to the type that holds its init values.

#include "runtime/base/cstring.h"

class ObjInst;
class ObjType;
class SourceCodeUnit;

namespace SCUtility {

// The unit's part (an application's name, or with versionedApplications its named version; a
// library's named version; the system library's name) and the type's full name, joined by "."; the
// application's root module type has no type part. Empty for a type without a unit.
CString GetFullTypePath(const ObjType* type, bool versionedApplications);
// The full path of the type that declares the instance, ".", the instance's name; empty without one.
CString GetFullInstancePath(const ObjInst* instance, bool versionedApplications);

} // namespace SCUtility

// One step into a dotted path below the application's root module: the type of the single instance
// named by the path's first item (taken off the path), or the root module type with the path left as
// it was.
ObjType* ResolveSingleInstancePath(SourceCodeUnit* application, CString& path);
// The same below the application of the current project named by the path's first item, which is
// taken off; null when the project holds no application of that name.
ObjType* ResolveApplicationInstancePath(CString& path);
