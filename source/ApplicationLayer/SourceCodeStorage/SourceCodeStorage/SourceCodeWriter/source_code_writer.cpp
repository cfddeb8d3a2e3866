#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeWriter/source_code_writer.h"

#include "platform/ui/resource_library.h"
#include "runtime/base/message_param.h"
#include "runtime/base/session_log.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/SourceCodeReader/source_code_reader.h"

namespace TavSourceCodeStorage {

namespace {

constexpr char kWriteMethod[] = "TavSourceCodeStorage::SourceCodeWriter::Write";
constexpr uint32_t kIdsEmptyDocument = 23120;

} // namespace

SourceCodeWriter::SourceCodeWriter() : m_writer(&m_ownWriter) {
    m_ownWriter.SetIndent(true);
    m_ownWriter.EnableCheckSum();
}

SourceCodeWriter::SourceCodeWriter(XMLTextWriter& outside) : m_writer(&outside) {}

SourceCodeWriter::~SourceCodeWriter() = default;

CString SourceCodeWriter::GetUnitDescription() {
    CString name, location;
    GetUnitIdentification(name, location);
    return name + " (" + location + ")";
}

void SourceCodeWriter::Write(uint64_t expectedSaveDate) {
    const CString description = GetUnitDescription();
    if (GetSourceCodeStatus() == kSourceCodeStatusBad && !m_force) {
        mPrint(0, "Skipped writing unit %s due to bad source code status.", description.GetString());
        return;
    }
    if (m_writer->IsEmpty()) {
        CString message;
        PutStringPar(CString(platform::ui::LoadResourceString(kIdsEmptyDocument)), description, message);
        throw SourceError(kSourceErrorEmptyDocument, kIdsSourceWrite, __FILE__, kWriteMethod, __LINE__,
                          description, message, true);
    }
    CString text(m_writer->GetText());
    try {
        WriteToStorage(text, expectedSaveDate);
    } catch (const SourceStorageError& error) {
        throw SourceError(error.GetCode(), kIdsSourceWrite, __FILE__, kWriteMethod, __LINE__, description,
                          error.GetNativeMessage(), true);
    }
    SetSourceCodeStatus(kSourceCodeStatusGood);
}

void SourceCodeWriter::Reset() {
    m_writer->Reset();
}

} // namespace TavSourceCodeStorage
