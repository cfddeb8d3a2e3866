#pragma once
// The reader of a task's own document beside its controller's.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/source_code_reader.h"

namespace TavSourceCodeStorage {

class TaskSourceCodeReader : public SourceCodeReader {
public:
    explicit TaskSourceCodeReader(void* task) : m_task(task) {}
    ~TaskSourceCodeReader() override;

    void ReadSourceCode() override;
    void SetSourceCodeStatus(int32_t status) override;
    void ReadFromStorage(uint64_t saveDate, std::u16string& text, bool& unchanged) override;
    void GetUnitIdentification(CString& name, CString& location) override;

private:
    // The build's task, asked through the project model's task services.
    void* m_task;
};

} // namespace TavSourceCodeStorage
