#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/file_store_kinds.h"

#include "runtime/base/session_log.h"

namespace {

constexpr const char* kExtensions[] = {
    ".cdo",    ".ctd",     ".rrs",     ".crs",     ".crv",  ".xml",  ".xml",  ".hwd",  ".hwd",    ".dll",
    ".bin",    ".idx",     ".sbin",    ".idx",     ".bin",  ".hlp",  ".gsd",  ".gsc",  ".cdoXml", ".ctdXml",
    ".rrsXml", ".cdoXml2", ".ctdXml2", ".rrsXml2", ".cdo2", ".ctd2", ".rrs2", ".xml2", ".xml2",
};
static_assert(sizeof kExtensions / sizeof kExtensions[0] == NoFileStoreKind, "one extension per kind");

} // namespace

const char* FileStoreKindExtension(int32_t kind) {
    return kind >= 0 && kind < NoFileStoreKind ? kExtensions[kind] : "";
}

CString MakeFileStoreFileName(const CString& name, const CString& extension, int32_t kind) {
    CString result = name;
    if (extension.IsEmpty()) {
        result += FileStoreKindExtension(kind);
    } else {
        if (extension[0] != '.')
            result += '.';
        result += extension;
    }
    return result;
}

FileStoreKind ToFileStoreKind(int32_t number) {
    if (number >= 0 && number < NoFileStoreKind)
        return static_cast<FileStoreKind>(number);
    // A number from the platform must not end the program: the assertion is logged, not fatal.
    mPrint(2, "Trying to use an unknown file type in FSD (%d)", number);
    return NoFileStoreKind;
}

int32_t ToListingKind(int32_t number) {
    return number >= 0 && number <= 4 ? number : 0;
}

uint32_t ToStateValue(uint32_t bits) {
    if (bits & 1)
        return 1;
    if (bits & 2)
        return 2;
    return 0;
}
