#pragma once
// The failure texts of the operations on the project and its units (resource identifiers).

#include <cstdint>

inline constexpr uint32_t kOIMsgNoLibrary = 21013;
inline constexpr uint32_t kOIMsgNoController = 21010;
inline constexpr uint32_t kOIMsgLibraryPrefix = 21020;  // "Library " before a missing library's name
inline constexpr uint32_t kOIMsgObjectPrefix = 21023;   // "Object " before a missing object's name
inline constexpr uint32_t kOIMsgBadLibraryName = 21035; // also a versioned new name
inline constexpr uint32_t kOIMsgBadProjectName = 21037;
inline constexpr uint32_t kOIMsgBadDepth = 21040;
inline constexpr uint32_t kOIMsgNoFolder = 21048;
inline constexpr uint32_t kOIMsgLibraryNotRenamed = 21052;
inline constexpr uint32_t kOIMsgBadFolderName = 21054;
inline constexpr uint32_t kOIMsgNoParentFolder = 21055;
inline constexpr uint32_t kOIMsgFolderNameUsed = 21067;
inline constexpr uint32_t kOIMsgLibraryListing = 21069;
inline constexpr uint32_t kOIMsgHWLibraryListing = 21142;
inline constexpr uint32_t kOIMsgApplicationExists = 21071;
inline constexpr uint32_t kOIMsgLibraryExists = 21073;
inline constexpr uint32_t kOIMsgBadState = 21096;
inline constexpr uint32_t kOIMsgSystemLibraryVersion = 21098;
inline constexpr uint32_t kOIMsgVersionNotHigher = 21099;
inline constexpr uint32_t kOIMsgReplacingWithoutVersion = 21100;
inline constexpr uint32_t kOIMsgNotConnected = 21101;
inline constexpr uint32_t kOIMsgNoProject = 21102;
inline constexpr uint32_t kOIMsgVersionExists = 21103;
inline constexpr uint32_t kOIMsgBadVersion = 21110;
inline constexpr uint32_t kOIMsgProjectExists = 21112;
inline constexpr uint32_t kOIMsgProjectNotOpened = 21113;
inline constexpr uint32_t kOIMsgBadGuid = 21115;
inline constexpr uint32_t kOIMsgLibraryInUse = 21119;
inline constexpr uint32_t kOIMsgSeveralVersions = 21141;
inline constexpr uint32_t kOIMsgNoTemplate = 21143;
inline constexpr uint32_t kOIMsgBadHWLibraryName = 21613;
inline constexpr uint32_t kOIMsgHWLibraryNotReplaced = 21619;
inline constexpr uint32_t kOIMsgHWLibraryProtected = 21620;
inline constexpr uint32_t kOIMsgHWLibraryConnected = 21623;
inline constexpr uint32_t kOIMsgOtherBasicLibrary = 21641;
inline constexpr uint32_t kOIMsgConnectedNotReleased = 20522;
inline constexpr uint32_t kOIMsgLibraryConflict = 20532;
inline constexpr uint32_t kOIMsgLibraryNotReplaced = 20565;
