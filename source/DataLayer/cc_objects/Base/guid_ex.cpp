#include "source/DataLayer/cc_objects/Base/guid_ex.h"

#include "platform/os/guid_source.h"

#include <cctype>
#include <cstring>

GuidEx::GuidEx(const std::string& text) {
    GUID parsed;
    if (GuidFromString(text, &parsed))
        m_GUID = parsed;
}

HRESULT GuidEx::CreateNew() {
    m_GUID = platform::os::NewGuid();
    return S_OK;
}

std::string GuidEx::ToString() const {
    std::string text = GuidToString(m_GUID);
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool GuidEx::operator<(const GuidEx& other) const {
    return m_GUID < other.m_GUID;
}

bool operator<(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1)
        return a.Data1 < b.Data1;
    if (a.Data2 != b.Data2)
        return a.Data2 < b.Data2;
    if (a.Data3 != b.Data3)
        return a.Data3 < b.Data3;
    return std::memcmp(a.Data4, b.Data4, sizeof a.Data4) < 0;
}
