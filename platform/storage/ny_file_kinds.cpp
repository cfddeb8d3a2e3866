// The kinds of files the platform's file store keeps with a project, and the names they give files.

#include "platform/storage/ny_storage.h"

namespace {

constexpr const char* kExtensions[] = {
    ".cdo",    ".ctd",     ".rrs",     ".crs",     ".crv",  ".xml",  ".xml",  ".hwd",  ".hwd",    ".dll",
    ".bin",    ".idx",     ".sbin",    ".idx",     ".bin",  ".hlp",  ".gsd",  ".gsc",  ".cdoXml", ".ctdXml",
    ".rrsXml", ".cdoXml2", ".ctdXml2", ".rrsXml2", ".cdo2", ".ctd2", ".rrs2", ".xml2", ".xml2",
};
constexpr int32_t kKinds = static_cast<int32_t>(sizeof kExtensions / sizeof kExtensions[0]);
static_assert(kKinds == 29, "one extension per kind 0 to 28");

} // namespace

const char* NyFileKindExtension(int32_t kind) {
    return kind >= 0 && kind < kKinds ? kExtensions[kind] : "";
}

std::u16string NyFileKindName(const std::u16string& name, const std::u16string& extension, int32_t kind) {
    std::u16string result = name;
    if (extension.empty()) {
        for (const char* c = NyFileKindExtension(kind); *c; ++c)
            result += static_cast<char16_t>(*c);
    } else {
        if (extension[0] != u'.')
            result += u'.';
        result += extension;
    }
    return result;
}

bool NyFileNameHasExtension(const std::u16string& name) {
    size_t dot = name.rfind(u'.');
    if (dot == std::u16string::npos || dot + 1 == name.size())
        return false;
    // A full stop inside a folder part does not count.
    return name.find_first_of(u"/\\", dot) == std::u16string::npos;
}
