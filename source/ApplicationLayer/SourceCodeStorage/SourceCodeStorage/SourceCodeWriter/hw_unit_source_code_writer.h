#pragma once
// The writer of a hardware unit's own document, stored with the expected save date.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeWriter/source_code_writer.h"

class CCO_HWUnit;

namespace TavSourceCodeStorage {

class HWUnitSourceCodeWriter : public SourceCodeWriter {
public:
    explicit HWUnitSourceCodeWriter(CCO_HWUnit* object) : m_object(object) {}
    ~HWUnitSourceCodeWriter() override;

    void WriteToStorage(CString& text, uint64_t expectedSaveDate) override;
    void GetUnitIdentification(CString& name, CString& location) override;
    int32_t GetSourceCodeStatus() override;
    void SetSourceCodeStatus(int32_t status) override;

private:
    CCO_HWUnit* m_object;
};

} // namespace TavSourceCodeStorage
