#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_routines.h"

#include "runtime/system/xml/xml_utility.h"

void SetGuidFromText(GUID& guid, const CString& text) {
    GUID parsed{};
    guid = XMLUtility::TryStringToGuid(text, parsed) ? parsed : GUID_NULL;
}
