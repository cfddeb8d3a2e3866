#include "runtime/system/xml/xml_schema_handler.h"

#include "platform/xml/xml.h"
#include "runtime/base/codepage.h"
#include "runtime/base/hresult.h"
#include "runtime/base/session_log.h"
#include "runtime/system/xml/xml_utility.h"

#include <exception>

XMLSchemaHandler& XMLSchemaHandler::Instance() {
    static XMLSchemaHandler handler;
    return handler;
}

XMLSchemaHandler::~XMLSchemaHandler() {
    std::lock_guard lock(m_mutex);
    m_schemas.reset();
}

std::shared_ptr<platform::xml::SchemaCache> XMLSchemaHandler::GetSchemaCache() {
    std::lock_guard lock(m_mutex);
    return m_schemas;
}

void XMLSchemaHandler::AddSchema(const std::string& namespaceUri, uint16_t resourceId) {
    std::lock_guard lock(m_mutex);
    const char* ns = namespaceUri.c_str();
    if (!m_schemas) {
        try {
            m_schemas = std::make_shared<platform::xml::SchemaCache>();
        } catch (const std::exception& e) {
            mPrint(2,
                   "Failed to create XML Schema Collection. Error code: %X. Error message: %s. Error "
                   "description: %s.",
                   static_cast<unsigned>(E_FAIL), e.what(), e.what());
            return;
        }
    }
    try {
        platform::xml::Document schema(ActiveCodePage());
        schema.SetValidateOnParse(false);
        uint32_t size = 0;
        const void* data = LoadResourceData("XML_SCHEMA", resourceId, &size);
        if (data == nullptr) {
            mPrint(2, "Failed to load resource %d while creating XML Schema '%s'.",
                   static_cast<int>(resourceId), ns);
            return;
        }
        if (!schema.LoadXml(std::string_view(static_cast<const char*>(data), size))) {
            const platform::xml::ParseError& error = schema.LastError();
            mPrint(
                2,
                "Failed to load XML Schema while creating XML Schema '%s'. Error message: %sSource text: %s. "
                "Line: %d. Position: %d.",
                ns, error.reason.c_str(), error.sourceText.c_str(), error.line, error.linePosition);
            return;
        }
        std::string reason;
        if (!m_schemas->Add(namespaceUri, schema, &reason)) {
            mPrint(2, "Failed to add XML Schema '%s' to XML Schema collection. Error code: %X", ns,
                   static_cast<unsigned>(E_FAIL));
            mPrint(2, "%s", reason.c_str());
        }
    } catch (const std::exception& e) {
        mPrint(2, "Failed to create XML Schema. Error code: %X. Error message: %s. Error description: %s.",
               static_cast<unsigned>(E_FAIL), e.what(), e.what());
    }
}
