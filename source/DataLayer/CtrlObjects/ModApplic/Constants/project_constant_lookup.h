#pragma once
// Reading a project constant by its dotted path, as compiled code sees it: its effective value and a
// free-standing built-in type that stands for the constant.

class ObjType;
struct CountedString;
struct TaggedValue;

// The constant's type object (made on first use) and a copy of its effective value, which the caller
// owns. A missing path, a group, an undefined value or a tag without a built-in type gives the shared
// undefined value and null. Without an open project or constant tree the path is missing.
ObjType* LookupProjectConstant(const CountedString* path, TaggedValue& value);
