#pragma once
// The window framework's 8-bit string, in the system code page: a value type over std::string with the
// framework's operation names and results (positions are 0-based, Find gives -1 when absent, Mid and
// Left clamp their arguments). Case operations follow the code page's tables.

#include <cstdarg>
#include <string>
#include <vector>

class CString {
public:
    CString() = default;
    CString(const char* text) : s_(text ? text : "") {}
    CString(const char* text, int length) : s_(text ? text : "", text && length > 0 ? length : 0) {}
    CString(char ch, int repeat = 1) : s_(repeat > 0 ? repeat : 0, ch) {}
    CString(const std::string& text) : s_(text) {}
    CString(std::string&& text) : s_(std::move(text)) {}

    CString& operator=(const char* text) {
        s_.assign(text ? text : "");
        return *this;
    }
    CString& operator=(char ch) {
        s_.assign(1, ch);
        return *this;
    }
    CString& operator=(const std::string& text) {
        s_ = text;
        return *this;
    }

    int GetLength() const { return static_cast<int>(s_.size()); }
    bool IsEmpty() const { return s_.empty(); }
    void Empty() { s_.clear(); }

    const char* GetString() const { return s_.c_str(); }
    operator const char*() const { return s_.c_str(); }
    const std::string& str() const { return s_; }

    char GetAt(int index) const { return s_[static_cast<size_t>(index)]; }
    char operator[](int index) const { return s_[static_cast<size_t>(index)]; }
    void SetAt(int index, char ch) { s_[static_cast<size_t>(index)] = ch; }

    CString& operator+=(const CString& other) {
        s_ += other.s_;
        return *this;
    }
    CString& operator+=(const char* text) {
        if (text)
            s_ += text;
        return *this;
    }
    CString& operator+=(char ch) {
        s_ += ch;
        return *this;
    }
    void Append(const char* text, int length) {
        if (text && length > 0)
            s_.append(text, static_cast<size_t>(length));
    }
    void AppendChar(char ch) { s_ += ch; }

    // strcmp-style results; the case-insensitive form compares through the code page's lower-case table.
    int Compare(const char* text) const;
    int CompareNoCase(const char* text) const;

    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* chars) const;

    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const char* chars) const;
    CString SpanExcluding(const char* chars) const;
    // The next token after start that is delimited by any of delims; start moves past it and becomes -1
    // (with an empty result) when no token is left.
    CString Tokenize(const char* delims, int& start) const;

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    // Without an argument: white space (blank, tab, line feed, carriage return, vertical tab, form feed).
    CString& Trim();
    CString& Trim(char ch);
    CString& Trim(const char* chars);
    CString& TrimLeft();
    CString& TrimLeft(char ch);
    CString& TrimLeft(const char* chars);
    CString& TrimRight();
    CString& TrimRight(char ch);
    CString& TrimRight(const char* chars);

    // Each returns the number of replaced or removed characters, or the new length.
    int Replace(char from, char to);
    int Replace(const char* from, const char* to);
    int Remove(char ch);
    int Insert(int index, char ch);
    int Insert(int index, const char* text);
    int Delete(int index, int count = 1);

    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* format, va_list args);
    void AppendFormatV(const char* format, va_list args);

    // Direct access for code that fills a character buffer: the buffer holds at least minLength
    // characters and a NUL; ReleaseBuffer sets the length (to the first NUL for -1).
    char* GetBuffer(int minLength = 0);
    char* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

    friend CString operator+(const CString& a, const CString& b) { return CString(a.s_ + b.s_); }
    friend CString operator+(const CString& a, const char* b) { return CString(a.s_ + (b ? b : "")); }
    friend CString operator+(const char* a, const CString& b) { return CString((a ? a : "") + b.s_); }
    friend CString operator+(const CString& a, char b) { return CString(a.s_ + b); }
    friend CString operator+(char a, const CString& b) { return CString(a + b.s_); }

    friend bool operator==(const CString& a, const CString& b) { return a.s_ == b.s_; }
    friend bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
    friend bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
    friend bool operator!=(const CString& a, const CString& b) { return a.s_ != b.s_; }
    friend bool operator!=(const CString& a, const char* b) { return a.Compare(b) != 0; }
    friend bool operator!=(const char* a, const CString& b) { return b.Compare(a) != 0; }
    friend bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
    friend bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
    friend bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
    friend bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }

private:
    std::string s_;
};

using CStringArray = std::vector<CString>;
