#pragma once
// The walks over one member list that every type class shares: finding a member by name and handing
// each member to a visitor.

#include <cstdint>

class IPOUVisitor;
class ObjInst;

// The first member whose identifier equals the given one without regard to case (quoted names up to
// the closing apostrophe).
ObjInst* FindInListByIdent(const void* list, const char* ident);
// The first member whose name equals the text without regard to case.
ObjInst* FindInListByText(const void* list, const char* text);
// Empty or all blanks.
bool IsBlankName(const char* name);
// Each element's Accept, first to last; the successor is taken before the call, so an element may
// leave the list while it is visited.
void VisitList(IPOUVisitor& visitor, const void* list);
