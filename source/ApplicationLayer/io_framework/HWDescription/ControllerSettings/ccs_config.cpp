#include "source/ApplicationLayer/io_framework/HWDescription/ControllerSettings/ccs_config.h"

#include <new>

namespace {

enum Reaction { kLog, kEvent, kReset, kOutput };
enum Severity { kLow, kMedium, kHigh, kCritical, kFatal };

} // namespace

ErrorHandlerConfigItem DefaultErrorHandlerItem(EHErrorType type, bool highIntegrity) {
    ErrorHandlerConfigItem item;
    item.Id = static_cast<int32_t>(type);
    for (int severity = kMedium; severity <= kFatal; ++severity) {
        item.At(severity, kLog) = 1;
        item.At(severity, kEvent) = 1;
    }
    for (int severity = kCritical; severity <= kFatal; ++severity)
        item.At(severity, kReset) = 1;
    if (highIntegrity) {
        for (int severity = kHigh; severity <= kFatal; ++severity) {
            item.At(severity, kReset) = 1;
            item.At(severity, kOutput) = 1;
        }
    }
    return item;
}

CCSConfig* CreateCCSConfig(bool withItems, bool highIntegrity) {
    auto* element = new (std::nothrow) CCSConfig;
    if (element == nullptr)
        return nullptr;
    element->FatalOverrunReaction = highIntegrity ? 2 : 1;
    if (withItems) {
        for (EHErrorType type : {EHErrorType::SystemDiagnostics, EHErrorType::Execution, EHErrorType::IO})
            element->Items.push_back(DefaultErrorHandlerItem(type, highIntegrity));
    }
    return element;
}

CCSConfig* CopyCCSConfig(const CCSConfig* source) {
    if (source == nullptr)
        return nullptr;
    return new (std::nothrow) CCSConfig(*source);
}

void DisposeCCSConfig(CCSConfig** element) {
    if (element == nullptr || *element == nullptr)
        return;
    delete *element;
    *element = nullptr;
}

void ClearErrorHandlerItems(CCSConfig& element) {
    element.Items.clear();
}
