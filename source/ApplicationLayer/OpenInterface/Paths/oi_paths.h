#pragma once
// The dotted paths of the open interface: object paths (a unit name, then types, instances and
// members), versioned unit names ("BasicLib 1.0-2"), hardware-unit paths (a controller, then a
// hardware address), collection prefixes, file paths, and the rest path and depth that tree writers
// pass down.

#include "runtime/base/cstring.h"
#include "source/DataLayer/CtrlObjects/ModApplic/versioned_name.h"

#include <cstdint>

class CHWAddress;
class ControlSystem;

// The first item; the path loses it and the full stop after it. A versioned name as first item stays
// whole.
CString PopFirstPathItem(CString& path);
// The last item; the path loses the full stop before it and the item. No full stop: empty item, path
// unchanged.
CString PopLastPathItem(CString& path);
// Every item in order: "Lib 1.0-2.Type.Member" gives three items, "A..B" an empty one in the middle.
void SplitPathItems(const CString& path, CStringArray& items);
// The text after the last full stop; the whole text without one.
CString LastPathItem(const CString& path);
// The items joined with full stops.
CString JoinPathItems(const CStringArray& items, size_t first = 0);

namespace OIUtility {
// Removes a leading "Applications.", "applications.", "libraries." and "Libraries.", in this order.
void StripPathsFromUnnecessaryCollectionItems(CString& path);
// The path with the version of every versioned item removed ("Lib 1.0-2.Type" gives "Lib.Type").
void StripVersionsFromPath(CString& result, const CString& path);
} // namespace OIUtility

// The controller's name (a versioned name kept whole) and the hardware address after it. False for an
// empty name, or for a rest that is no valid address; the controller is null when the project has
// none of that name. Without a rest the address stays as the caller set it.
bool SplitHWUnitPath(const CString& path, ControlSystem*& controller, CHWAddress& address);

// Depths of the tree writers: -1 unlimited, 0 the element alone, n that many levels.
inline bool IsValidTreeDepth(int32_t depth) {
    return depth >= -1;
}
// The depth one level further down; an unlimited depth stays unlimited.
inline int32_t ChildDepth(int32_t depth) {
    return depth > 0 ? depth - 1 : depth;
}
