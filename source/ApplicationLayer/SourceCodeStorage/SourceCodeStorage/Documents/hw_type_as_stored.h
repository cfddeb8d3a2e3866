#pragma once
// A hardware type as its stored document needs it (name, identity, library, save date and status),
// taken from the type itself where the layers above give no view of their own.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"

class HWType;

namespace TavSourceCodeStorage {

class HWTypeAsStored final : public IStoredHWType {
public:
    explicit HWTypeAsStored(HWType& type) : type_(type) {}
    CString GetName() const override;
    GUID GetGuid() const override;
    HWLibraryUnit* GetHWLibrary() const override;
    uint64_t GetSaveDate() const override;
    int32_t GetSourceCodeStatus() const override;
    void SetSourceCodeStatus(int32_t status) override;

private:
    HWType& type_;
};

} // namespace TavSourceCodeStorage
