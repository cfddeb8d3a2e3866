#pragma once
// Forward-only XML text writer of every XML text the program creates. The text is 8-bit text in
// the ANSI code page, built in place in one growing buffer; the header declares UTF-16 because
// the text is usually handed over as a UTF-16 string. Misuse (an end without a start) is not
// detected: the caller keeps the sequence well-formed.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct CountedString;
struct GUID;
struct TimeValue;

class XMLTextWriter {
public:
    XMLTextWriter();
    // Growth step of at least 100 characters.
    explicit XMLTextWriter(int growth);
    // Continues writing after an existing text.
    explicit XMLTextWriter(std::u16string_view text);

    void StartDocument();
    void Reset();
    void Clear(int size);
    void SetIndent(bool indent);
    void SetGrowth(int growth);
    void SetDefaultNamespace(std::string_view uri);
    void EnableCheckSum() { m_checkSum = true; }
    void SetCheckSum(bool on) { m_checkSum = on; }

    void StartElement(std::string_view name);
    void StartElementW(std::u16string_view name);
    void StartElementNS(std::string_view name, std::string_view uri);
    // Closes the innermost element; without a name the innermost open name is written.
    void EndElement(const char* name = nullptr);
    void CloseStartTag();
    void WriteText(std::string_view text);
    void WriteTextElement(std::string_view name, std::string_view text);
    void WriteTextElementIdent(std::string_view name, const char* id);
    void WriteTextElementString(std::string_view name, const CountedString* text);
    void AppendString(std::string_view text) { Append(text.data(), text.size()); }
    void AppendWriter(const XMLTextWriter& other);

    // Attributes go directly after a start tag; none checks that one is open.
    void AddAttribute(std::string_view name, std::string_view value);
    void AddAttributeSz(std::string_view name, const char* value);
    void AddAttributeW(std::u16string_view name, std::string_view value);
    void AddAttributeIdent(std::string_view name, const char* id);
    void AddAttributeIdentW(std::u16string_view name, const char* id);
    void AddAttributeString(std::string_view name, const CountedString* value);
    void AddAttributeStringW(std::u16string_view name, const CountedString* value);
    void AddAttributeShortStringW(std::u16string_view name, const unsigned char* lengthAndText);
    void AddAttributeRaw(std::string_view name, std::string_view value);
    void AddAttributeInt(std::string_view name, int32_t value);
    void AddAttributeIntW(std::u16string_view name, int32_t value);
    // Unsigned decimal; booleans come through it as "1" and "0".
    void AddAttributeUInt(std::string_view name, uint32_t value);
    void AddAttributeBool(std::string_view name, bool value);
    void AddAttributeBoolW(std::u16string_view name, bool value);
    // The program's real-number text, as the older modules write reals.
    void AddAttributeReal(std::string_view name, double value);
    void AddAttributeGuid(std::string_view name, const GUID& value);
    void AddAttributeGuidW(std::u16string_view name, const GUID& value);
    // "YYYY-MM-DD-HH:MI:SS.TTT"; an invalid time gives an empty value, which no reader takes for a time.
    void AddAttributeTime(std::string_view name, const TimeValue& value);
    // A stored save date: the day in the low word, the millisecond of the day in the high word; the
    // text as AddAttributeTime gives it.
    void AddAttributeDateTime(std::string_view name, uint64_t value);

    std::string GetText() const { return m_buffer.substr(0, static_cast<size_t>(m_position)); }
    std::string_view GetTextView() const { return {m_buffer.data(), static_cast<size_t>(m_position)}; }
    // Hands the text over as UTF-16; the next write starts a new document in a fresh buffer.
    std::u16string GetBSTR();
    bool IsEmpty() const { return m_position == 0; }
    // The buffer's length in characters: the growth step after a reset, then grown by at least a step.
    int32_t Capacity() const { return m_capacity; }

    static constexpr std::string_view kHeader = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>";

private:
    // The hot path of every write stays inline; growing and resetting go out of line.
    void Append(const char* text, size_t length) {
        if (m_resetPending || static_cast<size_t>(m_capacity - m_position) < length) {
            AppendSlow(text, length);
            return;
        }
        char* at = m_buffer.data() + m_position;
        for (size_t i = 0; i < length; ++i)
            at[i] = text[i];
        m_position += static_cast<int32_t>(length);
    }
    void Append(std::string_view text) { Append(text.data(), text.size()); }
    void AppendSlow(const char* text, size_t length);
    void AppendEscapedAttribute(std::string_view value);
    void AppendEscapedText(std::string_view text);
    void WriteAttribute(std::string_view name, std::string_view value, bool escape);
    std::string_view GetIndentation();
    void WriteCheckSum();
    char* Reserve(size_t length);

    std::string m_buffer; // its length is the capacity
    int32_t m_capacity = 0;
    int32_t m_position = 0;
    bool m_resetPending = true;
    int32_t m_growth = 100000;
    bool m_newLines = false;
    bool m_indent = false;
    bool m_elementEmpty = true;
    bool m_startTagOpen = false;
    std::vector<std::string> m_elements;
    std::string m_indentation;
    bool m_checkSum = false;
    std::string m_defaultNamespace;
    bool m_namespacePending = false;
    int32_t m_depth = 0;
    bool m_textWritten = false;
};
