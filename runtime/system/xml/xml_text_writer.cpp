#include "runtime/system/xml/xml_text_writer.h"

#include "runtime/base/codepage_convert.h"
#include "runtime/base/crc_ccitt.h"
#include "runtime/base/guid.h"
#include "runtime/base/ident.h"
#include "runtime/base/number_text.h"
#include "runtime/base/pstring.h"
#include "runtime/base/time_text.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t kDefaultGrowth = 100000;
constexpr std::string_view kNewLine = "\r\n";
constexpr int32_t kRealAttributeLength = 50;
constexpr int32_t kTimeAttributeLength = 23; // "YYYY-MM-DD-HH:MI:SS.TTT"

// Tabs and line ends go out as character references: a reader normalises them to blanks otherwise.
bool NeedsAttributeEscape(std::string_view text) {
    return text.find_first_of("&<>\"'\t\n\r") != std::string_view::npos;
}

bool NeedsTextEscape(std::string_view text) {
    return text.find_first_of("&<>") != std::string_view::npos;
}

std::string_view IdentText(const char* id) {
    return {id, static_cast<size_t>(IdentLength(id))};
}

std::string_view CountedText(const CountedString* s) {
    if (s == nullptr)
        return {};
    return {StringTextPtr(s), StringLength(s)};
}

std::string UpperGuid(const GUID& guid) {
    std::string text = GuidToString(guid);
    for (char& c : text)
        if (c >= 'a' && c <= 'f')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

} // namespace

XMLTextWriter::XMLTextWriter() = default;

XMLTextWriter::XMLTextWriter(int growth) : m_growth(growth > 100 ? growth : 100) {}

XMLTextWriter::XMLTextWriter(std::u16string_view text)
    : m_buffer(Utf16ToAnsi(text)), m_resetPending(false), m_elementEmpty(text.empty()) {
    m_capacity = static_cast<int32_t>(m_buffer.size());
    m_position = m_capacity;
    m_growth = kDefaultGrowth;
}

void XMLTextWriter::Reset() {
    m_position = 0;
    m_buffer.resize(static_cast<size_t>(m_growth));
    m_capacity = m_growth;
    m_indentation.clear();
    m_elements.clear();
    m_namespacePending = false;
    m_startTagOpen = false;
    m_depth = 0;
    m_elementEmpty = true;
    m_resetPending = false;
}

void XMLTextWriter::Clear(int size) {
    Reset();
    m_buffer.resize(static_cast<size_t>(size > 0 ? size : 0));
    m_buffer.shrink_to_fit();
    m_capacity = static_cast<int32_t>(m_buffer.size());
}

void XMLTextWriter::StartDocument() {
    Reset();
    Append(kHeader);
    if (m_newLines)
        Append(kNewLine);
}

void XMLTextWriter::SetIndent(bool indent) {
    m_newLines = indent;
    m_indent = indent;
}

void XMLTextWriter::SetGrowth(int growth) {
    if (growth > 1000)
        m_growth = growth;
}

void XMLTextWriter::SetDefaultNamespace(std::string_view uri) {
    m_defaultNamespace.assign(uri);
    m_namespacePending = true;
}

// Every write ends here: the buffer grows by at least the growth step, so a large document is
// written with few reallocations, and the text is copied in place.
char* XMLTextWriter::Reserve(size_t length) {
    if (m_resetPending)
        Reset();
    int64_t needed = static_cast<int64_t>(m_position) + static_cast<int64_t>(length);
    if (needed > m_capacity) {
        if (needed > INT32_MAX)
            throw std::bad_alloc();
        int64_t grown = static_cast<int64_t>(m_capacity) + m_growth;
        int64_t capacity = needed > grown ? needed : (grown > INT32_MAX ? INT32_MAX : grown);
        m_buffer.resize(static_cast<size_t>(capacity));
        m_capacity = static_cast<int32_t>(capacity);
    }
    char* at = m_buffer.data() + m_position;
    m_position += static_cast<int32_t>(length);
    return at;
}

void XMLTextWriter::AppendSlow(const char* text, size_t length) {
    char* at = Reserve(length);
    if (length != 0)
        std::memcpy(at, text, length);
}

void XMLTextWriter::AppendEscapedAttribute(std::string_view value) {
    if (!NeedsAttributeEscape(value)) {
        Append(value);
        return;
    }
    size_t start = 0;
    for (size_t i = 0; i < value.size(); ++i) {
        std::string_view entity;
        switch (value[i]) {
        case '&':
            entity = "&amp;";
            break;
        case '<':
            entity = "&lt;";
            break;
        case '>':
            entity = "&gt;";
            break;
        case '"':
            entity = "&quot;";
            break;
        case '\'':
            entity = "&apos;";
            break;
        case '\t':
            entity = "&#9;";
            break;
        case '\n':
            entity = "&#10;";
            break;
        case '\r':
            entity = "&#13;";
            break;
        default:
            continue;
        }
        Append(value.substr(start, i - start));
        Append(entity);
        start = i + 1;
    }
    Append(value.substr(start));
}

void XMLTextWriter::AppendEscapedText(std::string_view text) {
    if (!NeedsTextEscape(text)) {
        Append(text);
        return;
    }
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        std::string_view entity;
        switch (text[i]) {
        case '&':
            entity = "&amp;";
            break;
        case '<':
            entity = "&lt;";
            break;
        case '>':
            entity = "&gt;";
            break;
        default:
            continue;
        }
        Append(text.substr(start, i - start));
        Append(entity);
        start = i + 1;
    }
    Append(text.substr(start));
}

std::string_view XMLTextWriter::GetIndentation() {
    if (!m_indent)
        return {};
    if (m_textWritten) {
        m_textWritten = false;
        return {};
    }
    return m_indentation;
}

void XMLTextWriter::StartElement(std::string_view name) {
    if (m_startTagOpen) {
        Append(">");
        if (m_newLines)
            Append(kNewLine);
    }
    Append(GetIndentation());
    Append("<");
    Append(name);
    if (m_namespacePending) {
        WriteAttribute("xmlns", m_defaultNamespace, false);
        m_namespacePending = false;
    }
    m_elementEmpty = true;
    m_startTagOpen = true;
    if (m_indent)
        m_indentation += "  ";
    ++m_depth;
    m_elements.emplace_back(name);
}

void XMLTextWriter::StartElementW(std::u16string_view name) {
    StartElement(Utf16ToAnsi(name));
}

void XMLTextWriter::StartElementNS(std::string_view name, std::string_view uri) {
    Append("<");
    Append(name);
    if (!uri.empty())
        WriteAttribute("xmlns", uri, false);
    m_elementEmpty = true;
    m_startTagOpen = true;
    if (m_indent)
        m_indentation += "  ";
    ++m_depth;
    m_elements.emplace_back(name);
}

// The check sum covers the text up to and including "<CheckSum", header and line ends included;
// the element is the last child of the document element.
void XMLTextWriter::WriteCheckSum() {
    m_checkSum = false;
    StartElement("CheckSum");
    CRC_CCITT crc;
    crc.Reset();
    crc.AddUChar(reinterpret_cast<const unsigned char*>(m_buffer.data()), static_cast<uint32_t>(m_position));
    char value[16];
    std::snprintf(value, sizeof value, "%u", static_cast<unsigned>(crc.GetCRC()));
    WriteAttribute("Value", value, false);
    EndElement();
    m_checkSum = true;
}

void XMLTextWriter::EndElement(const char* name) {
    if (m_depth == 1 && m_checkSum)
        WriteCheckSum();
    if (m_indent) {
        if (m_indentation.size() <= 2)
            m_indentation.clear();
        else
            m_indentation.resize(m_indentation.size() - 2);
    }
    --m_depth;
    if (m_elementEmpty) {
        Append("/>");
        m_elementEmpty = false;
        m_startTagOpen = false;
    } else {
        Append(GetIndentation());
        Append("</");
        if (name != nullptr)
            Append(std::string_view(name));
        else if (!m_elements.empty())
            Append(m_elements.back());
        Append(">");
    }
    if (m_newLines)
        Append(kNewLine);
    if (!m_elements.empty())
        m_elements.pop_back();
}

void XMLTextWriter::CloseStartTag() {
    Append(">");
    if (m_newLines)
        Append(kNewLine);
    m_elementEmpty = false;
    m_startTagOpen = false;
}

void XMLTextWriter::WriteText(std::string_view text) {
    if (m_startTagOpen) {
        Append(">");
        m_startTagOpen = false;
    }
    AppendEscapedText(text);
    m_elementEmpty = false;
    m_textWritten = true;
}

void XMLTextWriter::WriteTextElement(std::string_view name, std::string_view text) {
    if (m_startTagOpen) {
        Append(">");
        if (m_newLines)
            Append(kNewLine);
    }
    Append(GetIndentation());
    Append("<");
    Append(name);
    Append(">");
    AppendEscapedText(text);
    Append("</");
    Append(name);
    Append(">");
    if (m_newLines)
        Append(kNewLine);
    m_elementEmpty = false;
    m_startTagOpen = false;
}

void XMLTextWriter::WriteTextElementIdent(std::string_view name, const char* id) {
    WriteTextElement(name, IdentText(id));
}

void XMLTextWriter::WriteTextElementString(std::string_view name, const CountedString* text) {
    WriteTextElement(name, CountedText(text));
}

void XMLTextWriter::AppendWriter(const XMLTextWriter& other) {
    Append(other.GetTextView());
}

void XMLTextWriter::WriteAttribute(std::string_view name, std::string_view value, bool escape) {
    Append(" ");
    Append(name);
    Append("=\"");
    if (escape)
        AppendEscapedAttribute(value);
    else
        Append(value);
    Append("\"");
}

void XMLTextWriter::AddAttribute(std::string_view name, std::string_view value) {
    WriteAttribute(name, value, true);
}

void XMLTextWriter::AddAttributeSz(std::string_view name, const char* value) {
    WriteAttribute(name, value != nullptr ? std::string_view(value) : std::string_view(), true);
}

void XMLTextWriter::AddAttributeW(std::u16string_view name, std::string_view value) {
    WriteAttribute(Utf16ToAnsi(name), value, true);
}

void XMLTextWriter::AddAttributeIdent(std::string_view name, const char* id) {
    WriteAttribute(name, IdentText(id), true);
}

void XMLTextWriter::AddAttributeIdentW(std::u16string_view name, const char* id) {
    WriteAttribute(Utf16ToAnsi(name), IdentText(id), true);
}

void XMLTextWriter::AddAttributeString(std::string_view name, const CountedString* value) {
    WriteAttribute(name, CountedText(value), true);
}

void XMLTextWriter::AddAttributeStringW(std::u16string_view name, const CountedString* value) {
    WriteAttribute(Utf16ToAnsi(name), CountedText(value), true);
}

void XMLTextWriter::AddAttributeShortStringW(std::u16string_view name, const unsigned char* lengthAndText) {
    std::string_view value;
    if (lengthAndText != nullptr)
        value = {reinterpret_cast<const char*>(lengthAndText + 1), lengthAndText[0]};
    WriteAttribute(Utf16ToAnsi(name), value, true);
}

void XMLTextWriter::AddAttributeRaw(std::string_view name, std::string_view value) {
    WriteAttribute(name, value, false);
}

void XMLTextWriter::AddAttributeInt(std::string_view name, int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    WriteAttribute(name, text, false);
}

void XMLTextWriter::AddAttributeIntW(std::u16string_view name, int32_t value) {
    AddAttributeInt(Utf16ToAnsi(name), value);
}

void XMLTextWriter::AddAttributeUInt(std::string_view name, uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
    WriteAttribute(name, text, false);
}

void XMLTextWriter::AddAttributeBool(std::string_view name, bool value) {
    WriteAttribute(name, value ? "1" : "0", false);
}

void XMLTextWriter::AddAttributeBoolW(std::u16string_view name, bool value) {
    WriteAttribute(Utf16ToAnsi(name), value ? "1" : "0", false);
}

void XMLTextWriter::AddAttributeReal(std::string_view name, double value) {
    pString text = __NewTempString(kRealAttributeLength);
    RealToString(value, text);
    WriteAttribute(name, CountedText(text), false);
    DeleteString(&text);
}

void XMLTextWriter::AddAttributeGuid(std::string_view name, const GUID& value) {
    WriteAttribute(name, UpperGuid(value), false);
}

void XMLTextWriter::AddAttributeGuidW(std::u16string_view name, const GUID& value) {
    WriteAttribute(Utf16ToAnsi(name), UpperGuid(value), false);
}

void XMLTextWriter::AddAttributeTime(std::string_view name, const TimeValue& value) {
    pString text = __NewTempString(kTimeAttributeLength);
    int32_t status = 0;
    TimeToString(value, text, &status);
    WriteAttribute(name, status == kTimeTextDone ? CountedText(text) : std::string_view(), false);
    DeleteString(&text);
}

void XMLTextWriter::AddAttributeDateTime(std::string_view name, uint64_t value) {
    AddAttributeTime(name, TimeValue{static_cast<uint32_t>(value), static_cast<uint32_t>(value >> 32)});
}

std::u16string XMLTextWriter::GetBSTR() {
    m_buffer.resize(static_cast<size_t>(m_position));
    m_capacity = m_position;
    m_resetPending = true;
    return AnsiToUtf16(m_buffer);
}
