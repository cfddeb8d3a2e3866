#pragma once
// The storage's assurance that an application's identifiers are resolved: every member of its root
// module type is placed again and the root type is compiled once in check mode, without dialogs.

#include <cstdint>

class ApplicationUnit;

// ok tells whether the check compiled without error (false without a compiler to ask or without a
// root module type); second is always 0. The flag is the placement's context flag.
void ResolveAndCheckApplication(ApplicationUnit* application, int32_t contextFlag, bool& ok, int32_t& second);
