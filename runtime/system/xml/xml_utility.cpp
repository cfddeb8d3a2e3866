#include "runtime/system/xml/xml_utility.h"

#include "runtime/base/codepage.h"
#include "runtime/base/codepage_convert.h"
#include "runtime/base/crc_ccitt.h"
#include "runtime/base/error_handler.h"
#include "runtime/base/number_text.h"
#include "runtime/base/number_text_scan.h"
#include "runtime/base/pstring.h"
#include "runtime/base/session_log.h"
#include "runtime/system/files/file_utility.h"
#include "runtime/system/xml/xml_schema_handler.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <utility>

namespace px = platform::xml;

namespace {

// The user-interface texts of the parser failures; the language resources are a layer above.
const char* UiText(int id) {
    switch (id) {
    case 21000:
        return "The XML document could not be loaded.";
    case 21001:
        return "The XML document could not be loaded: ";
    case 21002:
        return "The XML parser could not create a document.";
    case 21003:
        return "The XML parser could not create its schema cache.";
    default:
        return "";
    }
}

constexpr int32_t kCrcCheckFailedMessage = 42;

// Checks start off and are switched on by the first look at "crccheck.txt".
std::atomic<bool> gCheckSumsOff{true};
std::atomic<bool> gCheckSumSwitchRead{false};

// Every comment below the element goes; the selection walks the tree inside the parser's library,
// far faster than stepping through node handles.
void RemoveComments(const XMLNode& root) {
    px::NodeList comments = root.SelectNodes(".//comment()");
    for (int i = 0; i < comments.Length(); ++i) {
        XMLNode comment = comments.Item(i);
        comment.Parent().RemoveChild(comment);
    }
}

uint16_t CrcOf(const char* text, size_t length) {
    CRC_CCITT crc;
    crc.Reset();
    crc.AddUChar(reinterpret_cast<const unsigned char*>(text), static_cast<uint32_t>(length));
    return static_cast<uint16_t>(crc.GetCRC());
}

std::string Decimal(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
    return text;
}

struct ResourceKey {
    std::string type;
    uint16_t id;
    bool operator<(const ResourceKey& other) const {
        return type != other.type ? type < other.type : id < other.id;
    }
};

struct Resources {
    std::mutex mutex;
    std::map<ResourceKey, std::pair<const void*, uint32_t>> entries;
};

Resources& TheResources() {
    static Resources resources;
    return resources;
}

} // namespace

// ---- Check-sum switch ----

void XMLUtility::UpdateCheckSumSwitch() {
    if (!gCheckSumsOff.load())
        return;
    std::string content;
    HRESULT hr =
        FileUtility::readTextFile(FileUtility::getDefaultDirectory(), "crccheck.txt", content, 0, false);
    bool off = SUCCEEDED(hr) && content != "true";
    gCheckSumsOff.store(off);
    gCheckSumSwitchRead.store(true);
}

bool XMLUtility::CheckSumsOff() {
    return gCheckSumsOff.load();
}

// ---- Construction and loading ----

XMLUtility::XMLUtility() {
    UpdateCheckSumSwitch();
    try {
        m_ownSchemas = std::make_shared<px::SchemaCache>();
    } catch (const std::bad_alloc&) {
        Fail(21003);
        return;
    }
    try {
        m_document = std::make_unique<px::Document>(ActiveCodePage());
    } catch (const std::bad_alloc&) {
        Fail(21002);
        return;
    }
    m_document->SetSchemas(m_ownSchemas);
    m_document->SetValidateOnParse(true);
}

XMLUtility::XMLUtility(const std::string& namespaceUri) {
    UpdateCheckSumSwitch();
    std::shared_ptr<px::SchemaCache> shared = XMLSchemaHandler::Instance().GetSchemaCache();
    if (!shared || !shared->Has(namespaceUri)) {
        Fail(21003);
        return;
    }
    try {
        m_document = std::make_unique<px::Document>(ActiveCodePage());
    } catch (const std::bad_alloc&) {
        Fail(21002);
        return;
    }
    m_document->SetSchemas(std::move(shared));
    m_document->SetValidateOnParse(true);
    m_document->AddSelectionNamespace("tav", namespaceUri);
}

XMLUtility::~XMLUtility() = default;

void XMLUtility::Fail(int textId, const std::string& reason) {
    m_errorCode = kXmlUtilityError;
    m_errorText = UiText(textId);
    m_errorText += reason.c_str();
}

XMLNode XMLUtility::LoadXML(std::u16string_view text) {
    return LoadXML(std::string_view(Utf16ToAnsi(text)));
}

XMLNode XMLUtility::LoadXML(std::string_view text) {
    m_errorText = UiText(21000);
    if (!m_document)
        return {};
    m_document->SetPreserveWhiteSpace(false);
    if (!m_document->LoadXml(text)) {
        Fail(21001, m_document->LastError().reason);
        return {};
    }
    XMLNode root = m_document->DocumentElement();
    RemoveComments(root);
    return root;
}

// ---- Node helpers ----

bool XMLUtility::TryGetAttribute(const XMLNode& node, const char* name, CString& text) {
    if (!node)
        return false;
    std::string value;
    if (!node.GetAttribute(name, value))
        return false;
    text = std::move(value);
    return true;
}

CString XMLUtility::GetAttributeValue(const XMLNode& node, const char* name) {
    CString text;
    TryGetAttribute(node, name, text);
    return text;
}

GUID XMLUtility::GetAttributeGuid(const XMLNode& node, const char* name) {
    GUID guid{};
    TryGetAttributeGuid(node, name, guid);
    return guid;
}

bool XMLUtility::TryGetAttributeGuid(const XMLNode& node, const char* name, GUID& guid) {
    CString text;
    GUID parsed{};
    if (!TryGetAttribute(node, name, text) || !TryStringToGuid(text, parsed)) {
        guid = GUID_NULL;
        return false;
    }
    guid = parsed;
    return true;
}

CString XMLUtility::GetNodeName(const XMLNode& node) {
    return node.Name();
}

CString XMLUtility::GetNodeValue(const XMLNode& node) {
    return node.Value();
}

bool XMLUtility::GetAttributeName(const XMLNode& node, int index, CString& name) {
    std::string text;
    if (!node.AttributeName(index, text))
        return false;
    name = std::move(text);
    return true;
}

void XMLUtility::GuidToString(const GUID& guid, CString& text) {
    text = GuidToUpperString(guid);
}

CString XMLUtility::GuidToUpperString(const GUID& guid) {
    std::string text = ::GuidToString(guid);
    for (char& c : text)
        if (c >= 'a' && c <= 'f')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// ---- Value conversions ----

bool XMLUtility::StringToBool(const CString& text, bool& value) {
    const std::string& s = text.str();
    if (s == "0" || s == "false") {
        value = false;
        return true;
    }
    if (s == "1" || s == "true") {
        value = true;
        return true;
    }
    return false;
}

bool XMLUtility::StringToInt(const CString& text, int32_t& value) {
    const char* begin = text.GetString();
    char* end = nullptr;
    errno = 0;
    long long parsed = std::strtoll(begin, &end, 10);
    if (errno == ERANGE || parsed < INT32_MIN || parsed > INT32_MAX || *end != '\0')
        return false;
    value = static_cast<int32_t>(parsed);
    return true;
}

bool XMLUtility::StringToUInt(const CString& text, uint32_t& value) {
    const char* begin = text.GetString();
    char* end = nullptr;
    errno = 0;
    unsigned long parsed = std::strtoul(begin, &end, 10);
    if (errno == ERANGE || *end != '\0')
        return false;
    value = static_cast<uint32_t>(parsed);
    return true;
}

bool XMLUtility::StringToDouble(const CString& text, double& value) {
    // A counted string holds at most 65000 characters; no real is that long.
    if (text.GetLength() > kStringMaxLength)
        return false;
    pString s = __NewTempString(text.GetLength());
    BufferToString(text.GetString(), text.GetLength(), s);
    int32_t status = kScanOk;
    const double parsed = StringToReal(s, &status);
    DeleteString(&s);
    if (status != kScanOk)
        return false;
    value = parsed;
    return true;
}

bool XMLUtility::TryStringToGuid(const CString& text, GUID& guid) {
    const std::string& s = text.str();
    const char* trim = "{} \t\r\n";
    size_t first = s.find_first_not_of(trim);
    if (first == std::string::npos) {
        guid = GUID_NULL;
        return true;
    }
    size_t last = s.find_last_not_of(trim);
    return GuidFromString(std::string_view(s).substr(first, last - first + 1), &guid);
}

GUID XMLUtility::StringToGuid(const CString& text) {
    GUID guid{};
    if (!TryStringToGuid(text, guid))
        return GUID_NULL;
    return guid;
}

CString XMLUtility::IntToCString(int32_t value) {
    return std::to_string(value);
}

CString XMLUtility::UIntToCString(uint32_t value) {
    return Decimal(value);
}

CString XMLUtility::RealToCString(double value) {
    constexpr int32_t kRealTextLength = 50;
    pString s = __NewTempString(kRealTextLength);
    RealToString(value, s);
    CString text(StringTextPtr(s), StringLength(s));
    DeleteString(&s);
    return text;
}

// ---- Resources ----

void RegisterResourceData(const char* type, uint16_t id, const void* data, uint32_t size) {
    Resources& resources = TheResources();
    std::lock_guard lock(resources.mutex);
    resources.entries[{type, id}] = {data, size};
}

const void* LoadResourceData(const char* type, uint16_t id, uint32_t* size) {
    Resources& resources = TheResources();
    std::lock_guard lock(resources.mutex);
    auto it = resources.entries.find({type, id});
    if (it == resources.entries.end() || it->second.first == nullptr || it->second.second == 0) {
        if (size != nullptr)
            *size = 0;
        return nullptr;
    }
    if (size != nullptr)
        *size = it->second.second;
    return it->second.first;
}

// ---- Check sums ----

bool VerifyCheckSum(std::u16string_view text, int32_t* stored) {
    return VerifyCheckSum(std::string_view(Utf16ToAnsi(text)), stored);
}

bool VerifyCheckSum(std::string_view text, int32_t* stored) {
    // A verification before any reader was constructed still honours "crccheck.txt".
    if (!gCheckSumSwitchRead.load())
        XMLUtility::UpdateCheckSumSwitch();
    if (gCheckSumsOff.load() || text.empty())
        return true;
    if (text.find("BuildVersion") == std::string_view::npos)
        return true;

    bool passed = false;
    size_t at = text.rfind("<CheckSum");
    if (at != std::string_view::npos) {
        size_t covered = at + 9;
        std::string computed = Decimal(CrcOf(text.data(), covered));
        size_t equals = text.find('=', at);
        size_t close = equals == std::string_view::npos ? equals : text.find('>', equals);
        if (close != std::string_view::npos && close >= equals + 4) {
            std::string value(text.substr(equals + 2, close - 2 - (equals + 2)));
            int32_t number = 0;
            if (stored != nullptr && XMLUtility::StringToInt(value, number))
                *stored = number;
            passed = value == computed;
        }
    }
    if (!passed) {
        size_t codePage = text.find("CodePage=");
        if (codePage != std::string_view::npos) {
            size_t open = text.find('"', codePage);
            size_t end = open == std::string_view::npos ? open : text.find('"', open + 1);
            std::string written = end == std::string_view::npos
                                      ? std::string()
                                      : std::string(text.substr(open + 1, end - open - 1));
            mPrint(-1, "%s", "");
            mPrint(-1, "XML code page: %s", written.c_str());
            mPrint(-1, "System code page: %u", static_cast<unsigned>(ActiveCodePage()));
        }
        ErrorHandlerValues(2, 2, kCrcCheckFailedMessage, kErrorNoValue, kErrorNoValue);
    }
    return passed;
}

XMLNode ComputeDocumentCheckSum(px::Document& document, uint32_t* value) {
    XMLNode root = document.DocumentElement();
    Assert(root && document.AsNode().LastChild() == root);
    XMLNode element = root.LastChild();
    if (!element || element.Type() != px::NodeType::Element || element.Name() != "CheckSum")
        element = root.AppendChild(document.CreateElement("CheckSum"));
    std::string text = document.Xml();
    size_t from = text.size() > 100 ? text.size() - 100 : 0;
    size_t at = text.find("CheckSum", from);
    if (at == std::string::npos)
        at = text.rfind("CheckSum");
    uint32_t crc = at == std::string::npos ? 0 : CrcOf(text.data(), at + 8);
    if (value != nullptr)
        *value = crc;
    return element;
}

void WriteDocumentCheckSum(px::Document& document, uint32_t* value) {
    uint32_t crc = 0;
    XMLNode element = ComputeDocumentCheckSum(document, &crc);
    element.SetAttribute("Value", Decimal(crc));
    if (value != nullptr)
        *value = crc;
}

void ReadDocumentCheckSum(px::Document& document, uint32_t* value) {
    uint32_t crc = 0;
    XMLNode element = ComputeDocumentCheckSum(document, &crc);
    std::string stored;
    bool matches = element.GetAttribute("Value", stored) && stored == Decimal(crc);
    if (value != nullptr)
        *value = matches ? crc : 0;
}
