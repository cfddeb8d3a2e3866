#include "source/DataLayer/AppObjects/POU/CompilerData/type_compiler_data.h"

#include "runtime/base/list.h"

POUTypeCompilerData::~POUTypeCompilerData() {
    DisposeList(&codeItems);
}

void* POUTypeCompilerData::FirstCodeItem() const {
    return First(codeItems);
}

void* POUTypeCompilerData::LastCodeItem() const {
    return Last(codeItems);
}

void POUTypeCompilerData::ReleaseCompiledCode() {
    runtimeDefinition = nullptr;
    DisposeList(&codeItems);
    codeItemCount = 0;
    pouWord = 0;
}
