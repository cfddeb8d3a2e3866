#pragma once
// The writer of a task's own document; the storage takes it without an expected save date.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeWriter/source_code_writer.h"

namespace TavSourceCodeStorage {

class TaskSourceCodeWriter : public SourceCodeWriter {
public:
    explicit TaskSourceCodeWriter(void* task) : m_task(task) {}
    ~TaskSourceCodeWriter() override;

    void WriteToStorage(CString& text, uint64_t expectedSaveDate) override;
    void GetUnitIdentification(CString& name, CString& location) override;
    int32_t GetSourceCodeStatus() override;
    void SetSourceCodeStatus(int32_t status) override;

private:
    // The build's task, asked through the project model's task services.
    void* m_task;
};

} // namespace TavSourceCodeStorage
