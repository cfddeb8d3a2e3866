#pragma once
// The reader of a hardware type's own document in its hardware library.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/source_code_reader.h"

namespace TavSourceCodeStorage {

class IStoredHWType;

class HWTypeSourceCodeReader : public SourceCodeReader {
public:
    explicit HWTypeSourceCodeReader(IStoredHWType* object) : m_object(object) {}
    ~HWTypeSourceCodeReader() override;

    void ReadSourceCode() override;
    void SetSourceCodeStatus(int32_t status) override;
    void ReadFromStorage(uint64_t saveDate, std::u16string& text, bool& unchanged) override;
    void GetUnitIdentification(CString& name, CString& location) override;

private:
    IStoredHWType* m_object;
};

} // namespace TavSourceCodeStorage
