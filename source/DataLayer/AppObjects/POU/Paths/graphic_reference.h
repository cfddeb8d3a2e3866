#pragma once
// Variable references written in control-module pictures: an optional application name and ":", then
// "0" for a reference absolute from that application's root module, or "-" signs that climb from the
// instance under operation; then down-steps ("+" or "."), searches ("*" and a name) and names of
// siblings. A reference must end on a module instance.

#include <cstdint>

class ObjInst;
class ObjType;
class SourceCodeUnit;

// Where the walk started and stands.
struct GraphicWalkContext {
    ObjInst* start = nullptr; // the root module instance the reference starts from
    SourceCodeUnit* application = nullptr;
    ObjInst* current = nullptr;   // the instance reached
    uint16_t pouOffset = 0;       // online only
    ObjType* startType = nullptr; // used while there is no current instance
};

// Resolves the reference with the context the caller set (its current instance or start type); found
// tells whether it names a module instance. Answers the rest of the text after what was consumed (of
// the marked copy while the marking option is set).
const char* ResolveGraphicReference(const char* text, GraphicWalkContext& context, bool& found);
// The four fields the last resolution left.
void GetWalkContext(ObjInst** start, ObjInst** current, uint16_t* pouOffset, ObjType** startType);

// One-shot: the next resolution also marks each "*" search in a copy of the text ("(" for the "*", ")"
// after the name found), which the reference dialog reads afterwards.
void SetReferenceCopyOption();
const char* GetMarkedReference();
