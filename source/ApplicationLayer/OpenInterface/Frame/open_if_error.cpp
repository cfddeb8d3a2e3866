#include "source/ApplicationLayer/OpenInterface/Frame/open_if_error.h"

#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"

OpenIFError::OpenIFError(HRESULT code, uint32_t messageId) : m_code(code) {
    LoadOIText(messageId, m_message);
}

OpenIFError::OpenIFError(HRESULT code, uint32_t firstId, const CString& text, uint32_t secondId)
    : m_code(code) {
    AppendMessageTexts(firstId, text, secondId, m_message);
}

OpenIFError::OpenIFError(HRESULT code, const CString& text, uint32_t messageId) : m_code(code) {
    LoadOIText(messageId, m_message);
    m_message = text + m_message;
}
