#include "source/DataLayer/CtrlObjects/ModApplic/BuiltInTypes/built_in_type_resources.h"

#include "runtime/system/xml/xml_utility.h"
#include "source/DataLayer/CtrlObjects/ModApplic/BuiltInTypes/built_in_type_documents.h"

const BuiltInTypeResource BuiltInTypeResources[kBuiltInTypeResourceCount] = {
    {800, "AsyncOperation", 0},
    {801, "Boolean16", 0},
    {802, "Boolean32", 0},
    {803, "Boolean8", 0},
    {804, "BoolIO", 200007},
    {805, "DintIO", 200008},
    {806, "CalendarStruct", 0},
    {807, "CodeblockAttributes", 0},
    {808, "DwordIO", 200010},
    {809, "hr_date_and_time", 0},
    {810, "hr_time", 0},
    {811, "HwStatus", 200011},
    {812, "InitStepStatus", 0},
    {813, "InitVariableType", 0},
    {814, "LockData", 0},
    {815, "LoopExitStatus", 0},
    {816, "MemoryInfoStruct", 0},
    {817, "ObjectInfoRec", 0},
    {818, "PowerfailureInfo", 0},
    {819, "PrinterSetupType", 0},
    {820, "ProgramSizeInfoRec", 0},
    {821, "RandomGenerator", 0},
    {822, "RealIO", 200009},
    {823, "RemoveGreedyInitStepStatus", 0},
    {824, "RemoveGreedyStepStatus", 0},
    {825, "RemoveGTimerInitStepStatus", 0},
    {826, "RemoveGTimerStepStatus", 0},
    {827, "RemoveJChannelType", 0},
    {828, "RemoveJournalAttributes", 0},
    {829, "RemoveJournalInfo", 0},
    {830, "RemoveVarGroup", 0},
    {831, "ScanGroupInfo", 0},
    {832, "SchedulerEvent", 0},
    {833, "SchedulerObjectInfo", 0},
    {834, "SchedulerSystemInfo", 0},
    {835, "SepoVarType", 0},
    {836, "SeqListAttributes", 0},
    {837, "SignalPar", 0},
    {838, "StepStatus", 0},
    {839, "Timer", 0},
    {840, "TimerInitStepStatus", 0},
    {841, "TimerStepStatus", 0},
    {842, "TimeStruct", 0},
    {843, "TimeZoneInfo", 0},
    {844, "TransitionStatus", 0},
    {845, "ByteStruct", 0},
    {846, "TREVOMessage", 0},
    {847, "EthernetStatus", 0},
    {848, "SMSystemInfo", 0},
    {849, "SMMemoryInfo", 0},
};

void RegisterBuiltInTypeDocuments() {
    for (const CarriedDocument* document = kCarriedBuiltInTypeDocuments; document->bytes != nullptr;
         ++document)
        RegisterResourceData("XML", document->resourceId, document->bytes, document->size);
}

const uint8_t* BuiltInTypeDocument(uint16_t resourceId, uint32_t* size) {
    for (const CarriedDocument* document = kCarriedBuiltInTypeDocuments; document->bytes != nullptr;
         ++document)
        if (document->resourceId == resourceId) {
            *size = document->size;
            return document->bytes;
        }
    *size = 0;
    return nullptr;
}
