#pragma once
// The path of the instance that a key of an instance handle and a member offset names, worked out with
// the unit as the active program unit.

#include "runtime/base/cstring.h"

#include <cstdint>

class ObjInst;
class SourceCodeUnit;

// The key is keyHigh above keyLow. The unit is active for the time; found is always set (the request
// was handled); the instance is null and the text empty when the key lies outside the root module.
ObjInst* FindInstanceByPathInUnit(SourceCodeUnit* unit, uint32_t keyLow, uint32_t keyHigh, CString& text,
                                  bool* found);
