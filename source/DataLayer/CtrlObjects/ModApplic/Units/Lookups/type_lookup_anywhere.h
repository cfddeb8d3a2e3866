#pragma once
// A type looked for wherever the user could mean it: in the scope of the active application and then
// in the project's other libraries, or in the system library when no application is active.

class ObjType;

// The kinds are tried in id-class order (data types first); the first type of that name wins.
ObjType* FindObjTypeAnywhere(const char* ident);
