#pragma once
// The outcome codes of hardware unit operations. Inside the hardware model operations answer with unit
// results; the hardware definitions and everything outside the model use the status codes of the
// hardware definitions. The two sets share some numbers with different meanings (2000, 2002, 2004 and
// 2018), so a code only means something together with its set; the two maps translate between them.

#include <cstdint>

// Unit results (the names give the meaning of the operations that raise them directly; the others come
// from translated statuses).
enum HWUnitResult : uint32_t {
    kHWUnitOk = 0,
    kHWUnitFailed = 1,
    kHWUnitInvalidArgument = 1000, // nothing created, no out-parameter, not a unit or parameter
    kHWUnitNoSuchNumber = 1001,    // no parameter of the number; a role update without parent
    kHWUnitNotInverted = 2000,     // the channel is not in the inverted set
    kHWUnitAlreadyInverted = 2001, // the channel is in the inverted set already
    kHWUnitNoParent = 2002,        // the unit has no parent
    kHWUnitTextCut = 2003,         // a text was cut to the destination's length
    kHWUnitNoIdentity = 2004,      // no identity GUID, or its text is empty
    kHWUnitPositionRefused = 2005, // the sibling-position rules refuse the position
    kHWUnitTypeNotAllowed = 2006,  // the topology does not allow the type under the parent
    kHWUnitAlreadyChild = 2007,    // the unit is already a child of the parent
    kHWUnitNoUnitStatus = 2008,
    kHWUnitNotApplicableStatus = 2009,
    kHWUnitNotSimpleIO = 2010, // a plain unit below an interface unit
    kHWUnitNoTopUnit = 2011,
    kHWUnitNotApplicable = 2012,
    kHWUnitNoSuchIndex = 2013,       // no parameter of the user-value index
    kHWUnitOutOfLimits = 2014,       // a value outside the parameter's limits
    kHWUnitNoParentForBackup = 2015, // a backup position on a unit without parent
    kHWUnitFacadeFailed = 2016,      // a facade could not be created or deleted, or refused a change
    kHWUnitUnknownStatus = 2017,     // no status, or one outside the map
    kHWUnitPositionOccupied = 2018,  // position taken, or the type's maximum of sub-units reached
    kHWUnitUndefinedType = 2019,     // the unit or an ancestor has the undefined type, or no parent
    kHWUnitNoUnitAtAddress = 2020,   // no unit at the address, or no partner position
    kHWUnitNoUserValue = 2021,       // no user-defined value for the parameter
    kHWUnitFieldTooShort = 2022,
    kHWUnitNoChannel = 2023, // no channel found
    kHWUnitNoCIGIOData = 2024,
    kHWUnitPackageOutOfRange = 2025,
    kHWUnitValueNotAllowed = 2026,
    kHWUnitBelowUndefinedType = 2203, // a child below a unit whose ancestor has the undefined type
};

// A unit result as a status for callers outside the model; unknown results become 2.
uint32_t MapHWResultCode(const uint32_t* result);
// A status of the hardware definitions as a unit result; a null pointer or an unknown status becomes
// 2017.
uint32_t MapHWDResultCode(const uint32_t* status);
