#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/instance_values_move.h"

#include "runtime/base/ident.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/instance_paths.h"
#include "source/DataLayer/AppObjects/POU/Instances/data_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/InitValues/is_data_collection.h"

#include <vector>

namespace {

// Whether the record's path is the instance's own or one of its parts': the old path, compared in upper
// case, followed by nothing or by ".".
bool IsAtOrBelow(const CString& recordPath, const CString& upperOldPath) {
    CString upper = recordPath;
    upper.MakeUpper();
    const int length = upperOldPath.GetLength();
    if (upper.Left(length) != upperOldPath)
        return false;
    return upper.GetLength() == length || upper[length] == '.';
}

// The instance's own values go to the members of its type that take them; what no member took stays.
void GiveValuesToType(ISDataPOU& record, ObjType& type) {
    std::vector<ISInitVal> kept;
    for (const ISInitVal& value : record.GetValues()) {
        char ident[kIdentLength];
        CStringToIdent(value.name, ident);
        ObjInst* member = type.FindMember(ident);
        if (member != nullptr && member->IsDataInst())
            static_cast<DataInst*>(member)->SetValueText(value.value.GetString());
        else
            kept.push_back(value);
    }
    record.ClearValues();
    for (const ISInitVal& value : kept)
        record.AddValue(value.name, value.value);
}

} // namespace

bool MoveInstanceSpecificData(POUType* oldContainer, const CString& oldPath, ObjInst* instance) {
    if (oldContainer == nullptr || instance == nullptr)
        return false;
    CString newPath = SCUtility::GetFullInstancePath(instance, false);
    ObjType* resolved = ResolveApplicationInstancePath(newPath);
    if (resolved == nullptr || !resolved->IsPOUType())
        return false;
    POUType* newContainer = CastToPOUType(resolved);
    if (newContainer == oldContainer)
        return true;
    ISDataCollection* from = oldContainer->GetInitValues();
    ISDataCollection* to = newContainer->GetInitValues();
    if (from == nullptr || to == nullptr)
        return false;

    CString upperOldPath = oldPath;
    upperOldPath.MakeUpper();
    std::vector<ISDataPOU*> moving;
    for (ISDataPOU* record : from->GetRecords())
        if (IsAtOrBelow(record->GetPath(), upperOldPath))
            moving.push_back(record);
    ObjType* type = instance->GetType();
    if (type == nullptr)
        return false;

    for (ISDataPOU* record : moving) {
        from->RemoveRecord(record);
        if (record->GetPath().GetLength() == oldPath.GetLength()) {
            GiveValuesToType(*record, *type);
            if (record->GetValues().empty()) {
                delete record;
                continue;
            }
            record->SetPath(newPath);
        } else {
            // Below an instance that holds its own values, the parts' paths start at the instance.
            const CString rest = record->GetPath().Mid(oldPath.GetLength() + 1);
            record->SetPath(newPath.IsEmpty() ? rest : newPath + "." + rest);
        }
        if (!to->Insert(record))
            delete record;
    }
    return true;
}
