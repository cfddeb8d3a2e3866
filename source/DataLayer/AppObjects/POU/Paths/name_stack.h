#pragma once
// The model-wide name stack that path builders push names onto while they walk down an instance tree,
// with a pool of spare identifier elements so that a push rarely allocates. Name lists made from
// dotted texts are lists of the same identifier elements.

#include "runtime/base/cstring.h"

#include <cstdint>

// Appends the identifier (32 characters) to the name stack, taking a spare element when there is one.
void PushPathName(const char* ident);
// Moves every element of the stack to the pool.
void ClearNameStack();
int32_t NameStackDepth();
// The names of the stack joined with "." between them.
CString JoinNameStack();
// The first element of the stack (a 32-character identifier), null when it is empty.
char* FirstStackName();

// A new name list from identifier, optionally ":" and a second identifier, then any number of "."
// each followed by an identifier, up to the end of the text; null for any other text. Parsed under
// the scanner lock.
void* ParseDottedPath(const char* text);
// Returns every name of a list made by ParseDottedPath to the pool, then the list head; clears *list.
void DisposeNamePath(void** list);

// Module set-up: five blank spare elements.
void InitNameStack();
// The number of spare elements in the pool.
int32_t SpareNameCount();
