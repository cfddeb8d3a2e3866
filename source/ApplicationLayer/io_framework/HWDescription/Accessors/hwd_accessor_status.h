#pragma once
// The status codes of every hardware definition accessor: one table for all of them. An operation that
// can fail returns one of these, or writes it to a status argument; the hardware configuration model
// translates them into result codes of its own.

#include <cstdint>

// Success.
inline constexpr uint32_t kHWDOk = 0;
// A record, value list or destination that the operation needs is missing.
inline constexpr uint32_t kHWDMissing = 2;
// The text was copied but cut short to the destination's maximum length.
inline constexpr uint32_t kHWDTextCut = 1000;
// The index is not below the number of entries.
inline constexpr uint32_t kHWDIndexOutOfRange = 1001;
// No entry with that text.
inline constexpr uint32_t kHWDTextNotFound = 1002;
// The position does not exist.
inline constexpr uint32_t kHWDNoSuchPosition = 1004;
// The operation does not apply to this kind of record (a parameter's data type or parameter type).
inline constexpr uint32_t kHWDNotApplicable = 3000;
// The unit has no unit-status data of that kind, or is a simulation clone.
inline constexpr uint32_t kHWDNoUnitStatus = 3001;
// The unit has no redundancy data to hand out.
inline constexpr uint32_t kHWDNoRedundancyData = 8013;
// The index is not below the number of CIG I/O data packages.
inline constexpr uint32_t kHWDPackageOutOfRange = 8100;
// There is no configuration record, or it has no CIG I/O connection data.
inline constexpr uint32_t kHWDNoCIGIOConnData = 8101;
// The value-list number is not one that the operation accepts.
inline constexpr uint32_t kHWDInvalidValueList = 8115;
// The byte value list asked for does not exist.
inline constexpr uint32_t kHWDNoByteValueList = 8116;
