#pragma once
// The fields of POU types and instances that the documents name but the model keeps in its general
// slots: one place says which slot holds what, so that writers and readers agree.

#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"

#include <cstdint>

// Flag word bits of a POU type.
inline constexpr uint32_t kOIAlarmOwner = 0x01;
inline constexpr uint32_t kOIAspectObject = 0x02;
inline constexpr uint32_t kOICreateEventAspect = 0x08;
inline constexpr uint32_t kOICreateSimpleEventAspect = 0x10;
inline constexpr uint32_t kOIGetBatchObjectData = 0x20;

// The interaction window's name is the type's counted text (`GetThirdText`, null when absent).
inline int32_t OIBatchObjectKind(const POUType& type) {
    return type.GetPOUValue(0);
}
inline void OISetBatchObjectKind(POUType& type, int32_t kind) {
    type.SetPOUValue(0, kind);
}
// 0 None, 1 ClientSIL3, 2 ServerSIL3.
inline int32_t OISafeP2PKind(const POUType& type) {
    return type.GetPOUValue(1);
}
inline bool OIEmbeddedGraphicsVisible(const POUType& type) {
    return type.GetPOUSpareFlag() != 0;
}

// The restricted-SIL byte stands beside the SIL level in the type's copied spare flag. The text a
// function reserves the type with is the type's lock text: while it is set, editing is refused.
inline bool OIRestrictedSIL(const ObjType& type) {
    return type.GetSpareFlag() != 0;
}
inline void OISetRestrictedSIL(ObjType& type, bool restricted) {
    type.SetSpareFlag(restricted ? 1 : 0);
}

// The placement of an instance: the first flag is the aspect object (taken from the type at binding,
// while the second flag asks for it), the third exposes the properties in the parent.
inline bool OIAspectObject(const POUInst& inst) {
    return inst.GetInstFlag(0) != 0;
}
inline bool OIExposePropertiesInParent(const POUInst& inst) {
    return inst.GetInstFlag(2) != 0;
}
