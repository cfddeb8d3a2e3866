#pragma once
// The writer of a hardware type's own document; the storage takes it without an expected save date.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeWriter/source_code_writer.h"

namespace TavSourceCodeStorage {

class IStoredHWType;

class HWTypeSourceCodeWriter : public SourceCodeWriter {
public:
    explicit HWTypeSourceCodeWriter(IStoredHWType* object) : m_object(object) {}
    ~HWTypeSourceCodeWriter() override;

    void WriteToStorage(CString& text, uint64_t expectedSaveDate) override;
    void GetUnitIdentification(CString& name, CString& location) override;
    int32_t GetSourceCodeStatus() override;
    void SetSourceCodeStatus(int32_t status) override;

private:
    IStoredHWType* m_object;
};

} // namespace TavSourceCodeStorage
