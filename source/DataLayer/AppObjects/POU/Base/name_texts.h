#pragma once
// Texts of the model's names and attributes: SIL levels, communication-variable speeds and
// priorities, and the path helpers that qualified names and the views use.

#include "runtime/base/cstring.h"

#include <cstdint>

class ObjInst;
struct CountedString;

// Empties text, then copies the first part of a description into it (nothing for none).
void FirstDescriptionPart(const void* description, CountedString* text);

// 0 "NonSIL", 1 "SIL2", 2 "SIL3", 3 "same"; empty otherwise.
CString SILLevelToText(int32_t level);
// 0 "very slow" to 4 "very fast"; empty otherwise.
CString CommunicationSpeedText(int32_t speed);
// 0 "normal", 1 "high"; empty otherwise.
CString CommunicationPriorityText(int32_t priority);

// Puts part and "." in front of the path when they fit into maximum characters; otherwise gives up
// the front of the path (up to a "." where it can) and puts "...", the part and "." in front. An
// empty part changes nothing.
void PrependPathPart(CString& path, const CString& part, int32_t maximum);
// "(" in front and ")" at the end, unless the text begins with "(" or has no room for two more
// characters within maximum.
void EncloseInParentheses(CString& text, int32_t maximum);

// The declaration category the online views and the compiler show: 2 state, 4 constant, 3 parameter,
// 1 variable or component or communication variable, 0 otherwise; tested in this order.
int32_t GetDeclarationCategory(const ObjInst* instance);
