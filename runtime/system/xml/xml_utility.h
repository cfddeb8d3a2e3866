#pragma once
// Reading XML: a validating document model with XPath selection (the prefix "tav" bound to a
// namespace when one is given), helpers that every reader needs, and the verification of the
// CheckSum element that XMLTextWriter writes. The base of the program's XML readers.

#include "platform/xml/xml.h"
#include "runtime/base/cstring.h"
#include "runtime/base/guid.h"
#include "runtime/base/hresult.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

using XMLNode = platform::xml::Node;

// Every failure of XMLUtility carries this code.
inline constexpr HRESULT kXmlUtilityError = static_cast<HRESULT>(0x80040BC4u);

class XMLUtility {
public:
    XMLUtility();
    // Binds the prefix "tav" to the namespace; its schema must have been added to XMLSchemaHandler.
    explicit XMLUtility(const std::string& namespaceUri);
    virtual ~XMLUtility();
    XMLUtility(const XMLUtility&) = delete;
    XMLUtility& operator=(const XMLUtility&) = delete;

    // Loads and validates the text; the document element with every comment removed, or null.
    XMLNode LoadXML(std::u16string_view text);
    // The same for text already in the ANSI code page.
    XMLNode LoadXML(std::string_view text);

    platform::xml::Document* GetDocument() const { return m_document.get(); }
    const CString& GetErrorText() const { return m_errorText; }
    HRESULT GetErrorCode() const { return m_errorCode; }

    static bool TryGetAttribute(const XMLNode& node, const char* name, CString& text);
    static CString GetAttributeValue(const XMLNode& node, const char* name);
    static GUID GetAttributeGuid(const XMLNode& node, const char* name);
    static bool TryGetAttributeGuid(const XMLNode& node, const char* name, GUID& guid);
    static CString GetNodeName(const XMLNode& node);
    static CString GetNodeValue(const XMLNode& node);
    static bool GetAttributeName(const XMLNode& node, int index, CString& name);
    static void GuidToString(const GUID& guid, CString& text);
    static CString GuidToUpperString(const GUID& guid);

    static bool StringToBool(const CString& text, bool& value);
    static bool StringToInt(const CString& text, int32_t& value);
    static bool StringToUInt(const CString& text, uint32_t& value);
    // The program's real-number syntax over the whole text; value unchanged on failure.
    static bool StringToDouble(const CString& text, double& value);
    static bool TryStringToGuid(const CString& text, GUID& guid);
    static GUID StringToGuid(const CString& text);
    static CString IntToCString(int32_t value);
    static CString UIntToCString(uint32_t value);
    // The program's real-number text, at most 50 characters.
    static CString RealToCString(double value);

    // Re-reads "crccheck.txt" while the checks are off; the first construction decides.
    static void UpdateCheckSumSwitch();
    static bool CheckSumsOff();

private:
    void Fail(int textId, const std::string& reason = {});

    std::unique_ptr<platform::xml::Document> m_document;
    std::shared_ptr<platform::xml::SchemaCache> m_ownSchemas;
    CString m_errorText;
    HRESULT m_errorCode = S_OK;
};

// Resources of the program file, by type name and number. Linux programs carry none, so the
// modules that own them register their bytes at start-up; they must live as long as the process.
void RegisterResourceData(const char* type, uint16_t id, const void* data, uint32_t size);
const void* LoadResourceData(const char* type, uint16_t id, uint32_t* size);

// True when a stored document's CheckSum matches its text (or the document predates check sums,
// or the checks are off). A mismatch is reported in the session log; stored receives the stored
// value whenever a CheckSum element is found.
bool VerifyCheckSum(std::u16string_view text, int32_t* stored);
bool VerifyCheckSum(std::string_view ansiText, int32_t* stored);

// For documents held as a document model: the CheckSum element (appended when the document
// element's last child is none) and the CRC of the serialised text up to its name.
XMLNode ComputeDocumentCheckSum(platform::xml::Document& document, uint32_t* value);
void WriteDocumentCheckSum(platform::xml::Document& document, uint32_t* value);
// The computed value when the stored Value equals it, else 0.
void ReadDocumentCheckSum(platform::xml::Document& document, uint32_t* value);
