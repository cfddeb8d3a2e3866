#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_type_header_keeper.h"

#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"

OITypeHeaderKeeper::OITypeHeaderKeeper(POUType& type)
    : type_(type), guid_(type.GUIDRef()), protected_(type.IsProtected()), shown_(type.GetShown()),
      visible_(type.IsVisible()), productMask_(type.GetProductMask()), saveDate_(type.GetSaveDate()),
      lockText_(type.GetLockText()), silLevel_(type.GetSILLevel()), spareFlag_(type.GetSpareFlag()),
      simulation_(type.GetSimulationFlag()), pouFlags_(type.GetPOUFlags()),
      pouSpareFlag_(type.GetPOUSpareFlag()), pouValues_{type.GetPOUValue(0), type.GetPOUValue(1)} {
    CopyIdent(type.OwnIdent(), ident_);
    if (type.GetThirdText() != nullptr)
        thirdText_ = DuplicateString(0, type.GetThirdText());
}

OITypeHeaderKeeper::~OITypeHeaderKeeper() {
    if (!finished_) {
        // Only a real change of the name tells the type's container.
        if (!IdentsEqual(type_.OwnIdent(), ident_, true))
            type_.SetIdent(ident_);
        type_.SetGUID(guid_);
        type_.SetProtected(protected_);
        type_.SetShown(shown_);
        type_.SetVisible(visible_);
        type_.SetProductMask(productMask_);
        type_.SetSaveDate(saveDate_);
        type_.SetLockText(lockText_);
        type_.SetSILLevel(silLevel_);
        type_.SetSpareFlag(spareFlag_);
        type_.SetSimulationFlag(simulation_);
        type_.SetPOUFlags(pouFlags_);
        type_.SetPOUSpareFlag(pouSpareFlag_);
        type_.SetPOUValue(0, pouValues_[0]);
        type_.SetPOUValue(1, pouValues_[1]);
        type_.SetThirdText(thirdText_);
    }
    DeleteString(&thirdText_);
}
