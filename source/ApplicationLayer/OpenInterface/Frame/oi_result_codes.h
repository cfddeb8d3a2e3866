#pragma once
// The results of the open interface: the codes of the type library's error enumeration, returned by
// every operation next to the system codes, and the translation of the storage's failure codes.

#include "runtime/base/hresult.h"

inline constexpr HRESULT OI_E_NOTSUPPORTED = static_cast<HRESULT>(0x80040BC2u);
inline constexpr HRESULT OI_E_MODE = static_cast<HRESULT>(0x80040BC3u);
inline constexpr HRESULT OI_E_XML = static_cast<HRESULT>(0x80040BC4u);
inline constexpr HRESULT OI_E_NAME = static_cast<HRESULT>(0x80040BC5u);
inline constexpr HRESULT OI_E_PATH = static_cast<HRESULT>(0x80040BC6u);
inline constexpr HRESULT OI_E_CREATEDIRECTORY = static_cast<HRESULT>(0x80040BC7u);
inline constexpr HRESULT OI_E_ALREADYEXIST = static_cast<HRESULT>(0x80040BC8u);
inline constexpr HRESULT OI_E_MAXNOEXCEEDED = static_cast<HRESULT>(0x80040BC9u);
inline constexpr HRESULT OI_E_OPEN = static_cast<HRESULT>(0x80040BCAu);
inline constexpr HRESULT OI_E_SAVE = static_cast<HRESULT>(0x80040BCBu);
inline constexpr HRESULT OI_E_DOESNTEXIST = static_cast<HRESULT>(0x80040BCCu);
inline constexpr HRESULT OI_E_DELETE = static_cast<HRESULT>(0x80040BCDu);
inline constexpr HRESULT OI_E_TYPE = static_cast<HRESULT>(0x80040BCEu);
inline constexpr HRESULT OI_E_STATE = static_cast<HRESULT>(0x80040BCFu);
inline constexpr HRESULT OI_E_VERSION = static_cast<HRESULT>(0x80040BD0u);
inline constexpr HRESULT OI_E_MODALDIALOG = static_cast<HRESULT>(0x80040BD1u);
inline constexpr HRESULT OI_E_NAME_CONFLICT = static_cast<HRESULT>(0x80040BD2u);
inline constexpr HRESULT OI_E_GUID = static_cast<HRESULT>(0x80040BD3u);
inline constexpr HRESULT OI_E_DECRYPTION = static_cast<HRESULT>(0x80040BD4u);
inline constexpr HRESULT OI_E_CHECKSUM = static_cast<HRESULT>(0x80040BD5u);
inline constexpr HRESULT OI_E_CHECKSUMCODEPAGE = static_cast<HRESULT>(0x80040BD6u);
inline constexpr HRESULT OI_E_INUSE = static_cast<HRESULT>(0x80040BD7u);
inline constexpr HRESULT OI_E_RESERVATION = static_cast<HRESULT>(0x80040BD8u);

// The result an operation returns for a failure code of the source-code storage (either numbering of
// its codes); codes the storage does not own pass unchanged.
HRESULT MapStorageError(HRESULT storageCode);
