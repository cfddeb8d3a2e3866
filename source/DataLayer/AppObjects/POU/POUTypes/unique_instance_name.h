#pragma once
// Names for new members that no member of the holder carries yet: a base taken from the given name or
// from the object being placed, followed by the next free number.

#include "runtime/base/cstring.h"

class POUType;
class SeqNode;

// object is the type or instance being placed (or another element of the code, or null); name, when
// not empty, gives the base (its trailing digits dropped). The result holds at most 32 characters.
CString MakeUniqueInstanceName(const void* object, const POUType& holder, const char* name);
// For a node of a sequence: a list takes the base "Seq", an element its own name; the number counts on
// from the holder's SFC references.
CString MakeUniqueInstanceName(const SeqNode& node, const POUType& holder, const char* name);

// A function-block, control-module or (in a diagram type) diagram instance of the holder has the name;
// in the root module type, a type of the unit or of the system library.
bool IsSubModuleNameUsed(const POUType& holder, const char* ident);
