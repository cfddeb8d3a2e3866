#pragma once
// The writer of a task's own document; the storage takes it without an expected save date.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeWriter/source_code_writer.h"

namespace TavSourceCodeStorage {

class IStoredTask;

class TaskSourceCodeWriter : public SourceCodeWriter {
public:
    explicit TaskSourceCodeWriter(IStoredTask* object) : m_object(object) {}
    ~TaskSourceCodeWriter() override;

    void WriteToStorage(CString& text, uint64_t expectedSaveDate) override;
    void GetUnitIdentification(CString& name, CString& location) override;
    int32_t GetSourceCodeStatus() override;
    void SetSourceCodeStatus(int32_t status) override;

private:
    IStoredTask* m_object;
};

} // namespace TavSourceCodeStorage
