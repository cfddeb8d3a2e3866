#pragma once
// The reader of a hardware unit's own document, read with the unit's time stamp as its save date.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/source_code_reader.h"

class CCO_HWUnit;

namespace TavSourceCodeStorage {

class HWUnitSourceCodeReader : public SourceCodeReader {
public:
    explicit HWUnitSourceCodeReader(CCO_HWUnit* object) : m_object(object) {}
    ~HWUnitSourceCodeReader() override;

    void ReadSourceCode() override;
    void SetSourceCodeStatus(int32_t status) override;
    void ReadFromStorage(uint64_t saveDate, std::u16string& text, bool& unchanged) override;
    void GetUnitIdentification(CString& name, CString& location) override;

private:
    CCO_HWUnit* m_object;
};

} // namespace TavSourceCodeStorage
