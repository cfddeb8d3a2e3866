#pragma once
// What the import of a project folder needs of the layers above the storage: the audit trail's events
// around each import transaction and the hardware description parser's verdict on the project just
// read. The layers register them at start-up; until then the events go to the session log and the
// parser counts as content.

#include "runtime/base/cstring.h"

namespace TavSourceCodeStorage {

class ImportServices {
public:
    virtual ~ImportServices();
    // An audit-trail event of the kind "StartStop": state "start", "complete" or "aborted".
    virtual void AuditTransaction(const CString& text, const char* state);
    // True when the hardware type information holds a parser that reports a failure.
    virtual bool HWDescriptionParserFailed();
};

// The services in use; null puts the default back. Not owned.
void SetImportServices(ImportServices* services);
ImportServices& GetImportServices();

} // namespace TavSourceCodeStorage
