#include "source/DataLayer/AppObjects/POU/Base/model_scanner.h"

#include "runtime/base/codepage.h"


#include "platform/os/hook_ledger.h"

namespace {

IModelScanner* gModelScanner = nullptr;

} // namespace

void SetModelScanner(IModelScanner* scanner) {
    NoteHookSlot("SetModelScanner", scanner != nullptr);
    gModelScanner = scanner;
}

bool HasModelScanner() {
    return gModelScanner != nullptr;
}

bool IModelScanner::IsIdentifierFollowChar(unsigned char c) {
    return c == '_' || IsAlphaNumChar(c);
}

bool IsModelIdentifierChar(unsigned char c) {
    return gModelScanner != nullptr ? gModelScanner->IsIdentifierFollowChar(c)
                                    : c == '_' || IsAlphaNumChar(c);
}

ModelScan::ModelScan(ModelScannerKind kind, const std::string& text)
    : scanner_(gModelScanner), endColumn_(static_cast<int32_t>(text.size())) {
    if (scanner_ != nullptr)
        scanner_->Open(kind, text);
}

ModelScan::~ModelScan() {
    if (scanner_ != nullptr)
        scanner_->Close();
}

int32_t ModelScan::Symbol() const {
    return scanner_ != nullptr ? scanner_->Symbol() : model_symbol::kEnd;
}

void ModelScan::Next() {
    if (scanner_ != nullptr)
        scanner_->Next();
}

std::string ModelScan::TokenText() const {
    return scanner_ != nullptr ? scanner_->TokenText() : std::string();
}

int32_t ModelScan::TokenInteger() const {
    return scanner_ != nullptr ? scanner_->TokenInteger() : 2147483647;
}

int32_t ModelScan::TokenColumn() const {
    return scanner_ != nullptr ? scanner_->TokenColumn() : endColumn_;
}

double ModelScan::TokenReal() const {
    return scanner_ != nullptr ? scanner_->TokenReal() : 0.0;
}

void ModelScan::SkipItem() {
    if (scanner_ != nullptr)
        scanner_->SkipItem();
}

void ModelScan::SyntaxError(int32_t code) {
    if (scanner_ != nullptr)
        scanner_->SyntaxError(code);
}

bool ModelScan::Failed() const {
    return scanner_ == nullptr || scanner_->HasSyntaxError();
}
