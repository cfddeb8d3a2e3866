#pragma once
// The offer to upgrade a project that an older build stored, made where opening it finds that out.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

class ISourceStorage;
class Project;

// Asks whether the project is to be upgraded; on yes reads it with the upgrade readers from the build
// version its document was stored with and, when that succeeds, writes it anew, both through the
// storage's door, which shows their errors. The result of the two, or kSourceErrorDeclined when the
// user says no. The storage is in upgrade mode meanwhile.
HRESULT OfferProjectUpgrade(ISourceStorage& storage, Project* project, const CString& upgradeHint,
                            const CString& buildVersion);
