#pragma once
// The reader of a task's own document beside its controller's.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/source_code_reader.h"

namespace TavSourceCodeStorage {

class IStoredTask;

class TaskSourceCodeReader : public SourceCodeReader {
public:
    explicit TaskSourceCodeReader(IStoredTask* object) : m_object(object) {}
    ~TaskSourceCodeReader() override;

    void ReadSourceCode() override;
    void SetSourceCodeStatus(int32_t status) override;
    void ReadFromStorage(uint64_t saveDate, std::u16string& text, bool& unchanged) override;
    void GetUnitIdentification(CString& name, CString& location) override;

private:
    IStoredTask* m_object;
};

} // namespace TavSourceCodeStorage
