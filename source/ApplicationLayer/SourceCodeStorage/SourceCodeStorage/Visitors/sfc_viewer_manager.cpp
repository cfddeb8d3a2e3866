#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/sfc_viewer_manager.h"

#include "platform/storage/ny_storage.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resource_library.h"
#include "runtime/base/codepage_convert.h"
#include "runtime/base/list.h"
#include "runtime/base/session_log.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_message_box.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/source_storage_services.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/SFC/sequence.h"
#include "source/DataLayer/AppObjects/POU/SFC/sfc_xml.h"

namespace TavSourceCodeStorage {

namespace {

constexpr uint32_t kIdsViewerCaption = 560;
constexpr uint32_t kIdsViewerFailed = 10065;
constexpr uint32_t kIdsViewerRefused = 10066;
constexpr uint32_t kIdsViewerIncomplete = 10243;

} // namespace

SFCViewerManager::SFCViewerManager() {
    if (FAILED(CStorageInterface::Instance().GetINySFCViewer(&m_pSFCViewer)) || m_pSFCViewer == nullptr) {
        m_pSFCViewer = nullptr;
        mPrint(2, "Error in SFCViewer constructor. Unable to get interface.");
        return;
    }
    m_bAvailable = true;
}

SFCViewerManager::SFCViewerManager(INySFCViewer* viewer)
    : m_bAvailable(viewer != nullptr), m_pSFCViewer(viewer) {
    if (m_pSFCViewer != nullptr)
        m_pSFCViewer->AddRef();
}

SFCViewerManager::~SFCViewerManager() {
    if (m_pSFCViewer != nullptr)
        m_pSFCViewer->Release();
}

bool SFCViewerManager::IsAvailable() {
    return m_pSFCViewer != nullptr && m_bAvailable && SUCCEEDED(m_pSFCViewer->CheckAvailable());
}

void SFCViewerManager::Update(POUType* type) {
    m_bShowMessages = true;
    CString message;
    bool result = IsAvailable();
    if (result) {
        for (CodeBlockType* block = type->FirstCodeBlock(); block != nullptr;
             block = static_cast<CodeBlockType*>(SuccElem(block))) {
            CString blockMessage;
            if (!UpdateBlock(block, blockMessage)) {
                result = false;
                if (!blockMessage.IsEmpty())
                    message = blockMessage;
            }
        }
    }
    if (result) {
        m_pSFCViewer->CompleteType(type->GUIDRef());
        return;
    }
    ShowMessage(message.IsEmpty() ? CString(platform::ui::LoadResourceString(kIdsViewerFailed)) : message,
                platform::ui::kMbIconError);
}

bool SFCViewerManager::UpdateBlock(CodeBlockType* block, CString& message) {
    if (!block->IsSequenceList())
        return true;
    auto* root = dynamic_cast<SeqBlock*>(static_cast<SequenceListType*>(block)->GetSequence());
    if (root == nullptr || root->GetViewerAspect() == 0)
        return true;
    XMLTextWriter writer;
    SeqSFCViewerXMLVisitor visitor(writer);
    root->Accept(visitor);
    if (!visitor.Proceed()) {
        message = visitor.GetErrorText().IsEmpty()
                      ? CString(platform::ui::LoadResourceString(kIdsViewerIncomplete))
                      : visitor.GetErrorText();
        return false;
    }
    message = CString();
    return Transfer(root->GetOwnerPOU(), root->GetNameText(), writer.GetText());
}

bool SFCViewerManager::Transfer(POUType* type, const CString& chart, const std::string& description) {
    if (m_pSFCViewer == nullptr || !m_bAvailable || type == nullptr)
        return false;
    const HRESULT hr = m_pSFCViewer->TransferChart(type->GUIDRef(), AnsiToUtf16(chart.GetString()),
                                                   AnsiToUtf16(description));
    if (hr == S_OK)
        return true;
    if (hr == S_FALSE)
        ShowMessage(platform::ui::LoadResourceString(kIdsViewerRefused), platform::ui::kMbIconWarning);
    else if (FAILED(hr))
        ShowMessage(platform::ui::LoadResourceString(kIdsViewerFailed), platform::ui::kMbIconError);
    return false;
}

void SFCViewerManager::ShowMessage(const CString& text, uint32_t icon) {
    if (!m_bShowMessages || SourceStorageServices::IsAutomationUpdateActive())
        return;
    StorageMessageBox(text, platform::ui::LoadResourceString(kIdsViewerCaption), icon | platform::ui::kMbOk);
    m_bShowMessages = false;
}

} // namespace TavSourceCodeStorage
