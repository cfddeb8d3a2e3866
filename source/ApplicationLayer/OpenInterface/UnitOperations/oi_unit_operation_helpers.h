#pragma once
// What the operations that insert, delete and connect units share: the checks on the project as a
// whole and the project's applications and controllers by plain or versioned name.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

class ApplicationUnit;
class ControlSystem;
class OIComponent;

// The user may change the project, a project is loaded (else E_POINTER) and it is reserved where the
// project asks for it; the first failure.
HRESULT CheckProjectChange(OIComponent& component);

// Versioned: that exact version; plain: the highest version. Null without a project.
ApplicationUnit* FindProjectApplication(const CString& name);
ControlSystem* FindProjectController(const CString& name);
