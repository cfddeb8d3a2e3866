#pragma once
// The instance-specific init values of an instance that moved to another place: they leave the
// collection of the container it came from for the collection of the container it is in now.

#include "runtime/base/cstring.h"

class ObjInst;
class POUType;

// oldContainer is the root module type or single control-module type whose collection held the
// instance's values under oldPath. The values of the instance itself become its type's values where
// the type has the member; the values of its parts follow it under its new path. False when nothing
// could move (no containers, no collections, no type); true also when the instance stayed in its
// container.
bool MoveInstanceSpecificData(POUType* oldContainer, const CString& oldPath, ObjInst* instance);
