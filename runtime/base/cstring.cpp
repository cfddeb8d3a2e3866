#include "runtime/base/cstring.h"

#include "runtime/base/codepage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kWhiteSpace = " \t\n\r\v\f";

bool Contains(const char* chars, char ch) {
    return ch != '\0' && std::strchr(chars, ch) != nullptr;
}

} // namespace

int CString::Compare(const char* text) const {
    return std::strcmp(s_.c_str(), text ? text : "");
}

int CString::CompareNoCase(const char* text) const {
    const auto* a = reinterpret_cast<const unsigned char*>(s_.c_str());
    const auto* b = reinterpret_cast<const unsigned char*>(text ? text : "");
    for (;; ++a, ++b) {
        int ca = ToLowerChar(*a);
        int cb = ToLowerChar(*b);
        if (ca != cb)
            return ca - cb;
        if (ca == 0)
            return 0;
    }
}

int CString::Find(char ch, int start) const {
    if (start < 0 || start >= GetLength())
        return -1;
    size_t pos = s_.find(ch, static_cast<size_t>(start));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(const char* sub, int start) const {
    if (!sub || start < 0 || start > GetLength())
        return -1;
    size_t pos = s_.find(sub, static_cast<size_t>(start));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char ch) const {
    size_t pos = s_.rfind(ch);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::FindOneOf(const char* chars) const {
    if (!chars || !*chars)
        return -1;
    size_t pos = s_.find_first_of(chars);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

CString CString::Mid(int first) const {
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const {
    int length = GetLength();
    first = std::clamp(first, 0, length);
    count = std::clamp(count, 0, length - first);
    return CString(s_.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Left(int count) const {
    return Mid(0, count);
}

CString CString::Right(int count) const {
    count = std::clamp(count, 0, GetLength());
    return CString(s_.substr(s_.size() - static_cast<size_t>(count)));
}

CString CString::SpanIncluding(const char* chars) const {
    return Left(static_cast<int>(std::strspn(s_.c_str(), chars ? chars : "")));
}

CString CString::SpanExcluding(const char* chars) const {
    return Left(static_cast<int>(std::strcspn(s_.c_str(), chars ? chars : "")));
}

CString CString::Tokenize(const char* delims, int& start) const {
    int length = GetLength();
    if (start >= 0 && start < length) {
        if (!delims || !*delims)
            return Mid(start);
        const char* place = s_.c_str() + start;
        int including = static_cast<int>(std::strspn(place, delims));
        if (start + including < length) {
            int from = start + including;
            int count = static_cast<int>(std::strcspn(place + including, delims));
            start = from + count + 1;
            return Mid(from, count);
        }
    }
    start = -1;
    return CString();
}

CString& CString::MakeUpper() {
    for (char& c : s_)
        c = static_cast<char>(ToUpperChar(static_cast<uint8_t>(c)));
    return *this;
}

CString& CString::MakeLower() {
    for (char& c : s_)
        c = static_cast<char>(ToLowerChar(static_cast<uint8_t>(c)));
    return *this;
}

CString& CString::MakeReverse() {
    std::reverse(s_.begin(), s_.end());
    return *this;
}

CString& CString::Trim() {
    return TrimRight().TrimLeft();
}
CString& CString::Trim(char ch) {
    return TrimRight(ch).TrimLeft(ch);
}
CString& CString::Trim(const char* chars) {
    return TrimRight(chars).TrimLeft(chars);
}
CString& CString::TrimLeft() {
    return TrimLeft(kWhiteSpace);
}
CString& CString::TrimRight() {
    return TrimRight(kWhiteSpace);
}

CString& CString::TrimLeft(char ch) {
    size_t n = 0;
    while (n < s_.size() && s_[n] == ch)
        ++n;
    s_.erase(0, n);
    return *this;
}

CString& CString::TrimLeft(const char* chars) {
    if (!chars)
        return *this;
    size_t n = 0;
    while (n < s_.size() && Contains(chars, s_[n]))
        ++n;
    s_.erase(0, n);
    return *this;
}

CString& CString::TrimRight(char ch) {
    size_t n = s_.size();
    while (n > 0 && s_[n - 1] == ch)
        --n;
    s_.resize(n);
    return *this;
}

CString& CString::TrimRight(const char* chars) {
    if (!chars)
        return *this;
    size_t n = s_.size();
    while (n > 0 && Contains(chars, s_[n - 1]))
        --n;
    s_.resize(n);
    return *this;
}

int CString::Replace(char from, char to) {
    int count = 0;
    for (char& c : s_) {
        if (c == from) {
            c = to;
            ++count;
        }
    }
    return count;
}

int CString::Replace(const char* from, const char* to) {
    if (!from || !*from)
        return 0;
    const size_t fromLength = std::strlen(from);
    std::string replacement(to ? to : "");
    std::string result;
    int count = 0;
    size_t pos = 0;
    for (size_t hit; (hit = s_.find(from, pos, fromLength)) != std::string::npos; pos = hit + fromLength) {
        result.append(s_, pos, hit - pos);
        result += replacement;
        ++count;
    }
    if (count > 0) {
        result.append(s_, pos, std::string::npos);
        s_.swap(result);
    }
    return count;
}

int CString::Remove(char ch) {
    size_t before = s_.size();
    s_.erase(std::remove(s_.begin(), s_.end(), ch), s_.end());
    return static_cast<int>(before - s_.size());
}

int CString::Insert(int index, char ch) {
    index = std::clamp(index, 0, GetLength());
    s_.insert(static_cast<size_t>(index), 1, ch);
    return GetLength();
}

int CString::Insert(int index, const char* text) {
    index = std::clamp(index, 0, GetLength());
    if (text)
        s_.insert(static_cast<size_t>(index), text);
    return GetLength();
}

int CString::Delete(int index, int count) {
    int length = GetLength();
    index = std::max(index, 0);
    count = std::max(count, 0);
    if (index + count > length)
        count = length - index;
    if (count > 0)
        s_.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
}

void CString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::AppendFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    AppendFormatV(format, args);
    va_end(args);
}

void CString::FormatV(const char* format, va_list args) {
    // Formatted apart, since an argument may be this string's own text.
    CString text;
    text.AppendFormatV(format, args);
    s_.swap(text.s_);
}

void CString::AppendFormatV(const char* format, va_list args) {
    char small[256];
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0)
        return;
    if (static_cast<size_t>(n) < sizeof small) {
        s_.append(small, static_cast<size_t>(n));
        return;
    }
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(big.data(), big.size(), format, args);
    big.resize(static_cast<size_t>(n));
    s_ += big;
}

char* CString::GetBuffer(int minLength) {
    if (minLength > GetLength())
        s_.resize(static_cast<size_t>(minLength));
    return s_.data();
}

char* CString::GetBufferSetLength(int length) {
    s_.resize(static_cast<size_t>(std::max(length, 0)));
    return s_.data();
}

void CString::ReleaseBuffer(int newLength) {
    if (newLength < 0)
        newLength = static_cast<int>(std::strlen(s_.c_str()));
    s_.resize(static_cast<size_t>(std::min(newLength, GetLength())));
}
