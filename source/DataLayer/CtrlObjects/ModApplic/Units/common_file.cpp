#include "source/DataLayer/CtrlObjects/ModApplic/Units/common_file.h"

namespace {

CommonFile* gCommonFile = nullptr;

} // namespace

CommonFile::CommonFile(const char* extension) : FileOrganizationUnit("", ""), extension_(extension) {}

CommonFile* GetCommonFile() {
    return gCommonFile;
}

void SetCommonFile(CommonFile* file) {
    gCommonFile = file;
}
