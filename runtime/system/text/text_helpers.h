#pragma once
// Small routines of the controller system layer on 8-bit, zero-terminated texts with 1-based
// positions, and the lookup of a running process by its program file name.

#include <cstdint>

// Removes count characters from position on; when no more than count characters follow, the text ends
// at the position. A position outside the text (or a count below 1) changes nothing.
void DeleteChars(char* text, int32_t position, int32_t count);
// Inserts insert at position of destination (a position beyond the end appends, one below 1 inserts at
// the start). The destination must have room for both texts.
void InsertText(const char* insert, char* destination, int32_t position);
// The position of the first occurrence of pattern at or after start; 0 when there is none or the
// pattern is empty.
int32_t FindText(const char* text, const char* pattern, int32_t start);
// At most count characters of source from position on, terminated; empty when the position lies
// outside the source or count is below 1.
void CopySubText(char* destination, const char* source, int32_t position, int32_t count);

// The identifier of the first process (of at most 256 looked at) whose program file's base name equals
// the name ignoring case; 0 when none does. Processes the caller may not inspect are passed over.
uint32_t FindProcessId(const char* programFileName);
