#pragma once
// A message section of a given level with its text, as the operations on units put warnings and
// faults into the message bucket they return. The compile outputs own the message classes; until
// their section messages can be made from here, this plain one stands for them.

#include "runtime/base/cstring.h"

#include <cstdint>

class MessageBucket;

// Levels 1 and 2 count as warnings, 3 to 5 as errors in the message document.
void AddOISectionMessage(MessageBucket& bucket, int32_t level, const CString& text);
