#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/current_version_texts.h"

#include "runtime/base/version_text.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/build_versions.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/document_values.h"

namespace TavSourceCodeStorage {

CString CurrentSyntaxVersionText() {
    return DecimalText(kCurrentSyntaxVersion);
}

CString CurrentProductVersionText() {
    return CString(GetBuildVersionref());
}

} // namespace TavSourceCodeStorage
