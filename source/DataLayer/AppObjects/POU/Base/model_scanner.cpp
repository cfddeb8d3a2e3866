#include "source/DataLayer/AppObjects/POU/Base/model_scanner.h"

#include "runtime/base/codepage.h"

#include "platform/os/hook_ledger.h"

#include <cstdint>
#include <string>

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

bool ModelScan::TokenUnsigned(uint32_t* value) const {
    const std::string text = TokenText();
    uint64_t radix = 10;
    size_t start = 0;
    const size_t hash = text.find('#');
    if (hash != std::string::npos) {
        const std::string base = text.substr(0, hash);
        if (base != "2" && base != "8" && base != "16")
            return false;
        radix = base == "2" ? 2 : base == "8" ? 8 : 16;
        start = hash + 1;
    }
    uint64_t number = 0;
    bool digits = false;
    for (size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '_' && digits)
            continue;
        uint64_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint64_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<uint64_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<uint64_t>(c - 'A' + 10);
        else
            return false;
        if (digit >= radix)
            return false;
        number = number * radix + digit;
        if (number > 0xFFFFFFFFu)
            return false;
        digits = true;
    }
    if (!digits)
        return false;
    *value = static_cast<uint32_t>(number);
    return true;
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
