#include "source/DataLayer/AppObjects/POU/CompilerData/definition_comparison.h"

#include "runtime/base/error_handler.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/list.h"
#include "runtime/system/files/file_utility.h"
#include "source/DataLayer/AppObjects/POU/CompilerData/type_compiler_data.h"
#include "source/DataLayer/AppObjects/POU/Instances/communication_variable.h"
#include "source/DataLayer/AppObjects/POU/Instances/obj_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"

#include <exception>
#include <stdexcept>

namespace {

constexpr int32_t kSil3Level = 2;
constexpr int32_t kDefinitionRecord = 1003;
constexpr int32_t kDefinitionFields[] = {1400, 1401, 1402, 1403, 1404, 1405, 1406, 1407};

IRuntimeDefinitionAccess* gDefinitionAccess = nullptr;
IDefinitionFileReader* gDefinitionFileReader = nullptr;

bool FiguresAgree(uint32_t figure, uint32_t field) {
    return figure == field;
}

} // namespace

void SetRuntimeDefinitionAccess(IRuntimeDefinitionAccess* access) {
    NoteHookSlot("SetRuntimeDefinitionAccess", access != nullptr);
    gDefinitionAccess = access;
}

void SetDefinitionFileReader(IDefinitionFileReader* reader) {
    NoteHookSlot("SetDefinitionFileReader", reader != nullptr);
    gDefinitionFileReader = reader;
}

uint32_t SumStorageWords(const ObjInst* first) {
    uint32_t words = 0;
    for (const ObjInst* element = first; element != nullptr;
         element = static_cast<const ObjInst*>(SuccElem(element)))
        if (element->NeedsStorage())
            words += static_cast<uint16_t>(element->GetDataSize());
    return words;
}

DefinitionFigures ComputeDefinitionFigures(const POUType& type) {
    DefinitionFigures figures;
    const uint32_t parameterWords = SumStorageWords(type.FirstParameter());
    if (type.IsSingleProgType())
        figures.interfaceWords = 2;
    else if (type.IsModType())
        figures.interfaceWords = parameterWords;
    figures.interfaceWords += SumStorageWords(type.FirstExternalVariable());
    figures.localWords = (type.IsFBType() ? parameterWords : 0) + SumStorageWords(type.FirstProjGenVar()) +
                         SumStorageWords(type.FirstGlobalVariable()) + SumStorageWords(type.FirstVariable()) +
                         SumStorageWords(type.FirstSysGenVar()) +
                         SumStorageWords(type.FirstCommunicationVariable());
    figures.subInstanceCount = static_cast<uint32_t>(type.CountFBInsts() + type.CountPrograms());
    if (const auto* data =
            dynamic_cast<const POUTypeCompilerData*>(const_cast<POUType&>(type).GetCompilerData())) {
        figures.runningNumber = data->typeNumber;
        figures.subtreeSize = data->subtreeSize;
    }
    figures.extensibleParameterWords = SumStorageWords(type.FirstExtensibleParameter());
    return figures;
}

void ReadDefinitionFileSizes(const CString& path, uint32_t& interfaceWords, uint32_t& localWords,
                             uint32_t& subInstanceCount, uint32_t& runningNumber,
                             uint32_t& extensibleParameterWords) {
    if (gDefinitionFileReader == nullptr)
        throw std::runtime_error("no reader of binary container files");
    uint16_t values[8] = {};
    gDefinitionFileReader->ReadUInt16Fields(path, kDefinitionRecord, kDefinitionFields, 8, values);
    interfaceWords = values[0];
    localWords = static_cast<uint32_t>(values[1]) + values[2] + values[3] + values[4];
    subInstanceCount = values[5];
    extensibleParameterWords = values[6];
    runningNumber = values[7];
}

bool ComparePOUWithDefinition(const POUType* type, const void* definition) {
    if (type == nullptr || definition == nullptr || gDefinitionAccess == nullptr)
        return false;
    const DefinitionFigures own = ComputeDefinitionFigures(*type);
    const DefinitionFigures runtime = gDefinitionAccess->GetFigures(definition);
    if (!FiguresAgree(own.interfaceWords, runtime.interfaceWords) ||
        !FiguresAgree(own.localWords, runtime.localWords) ||
        !FiguresAgree(own.subInstanceCount, runtime.subInstanceCount) ||
        !FiguresAgree(own.runningNumber, runtime.runningNumber) ||
        !FiguresAgree(own.subtreeSize, runtime.subtreeSize) ||
        !FiguresAgree(own.extensibleParameterWords, runtime.extensibleParameterWords))
        return false;
    if (type->GetSILLevel() != kSil3Level)
        return true;
    const CString fileName = gDefinitionAccess->GetFileName(definition);
    if (fileName.IsEmpty())
        AssertFailed("POUvsDef, definition without file name.");
    const CString path = FileUtility::mergePaths(gDefinitionAccess->GetAcofDirectory(), fileName);
    if (!FileUtility::exists(path))
        return true;
    try {
        DefinitionFigures file;
        ReadDefinitionFileSizes(path, file.interfaceWords, file.localWords, file.subInstanceCount,
                                file.runningNumber, file.extensibleParameterWords);
        return file.interfaceWords == own.interfaceWords && file.localWords == own.localWords &&
               file.subInstanceCount == own.subInstanceCount && file.runningNumber == own.runningNumber &&
               file.extensibleParameterWords == own.extensibleParameterWords;
    } catch (const std::exception&) {
        return false;
    }
}
