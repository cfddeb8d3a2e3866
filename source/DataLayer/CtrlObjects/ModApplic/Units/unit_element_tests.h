#pragma once
// Tests on plain heap pointers that may hold any model object: which unit or reference class the
// element is, by its element type.

bool IsFileOrganizationUnitElement(const void* object);
bool IsSourceCodeUnitObject(const void* object);
bool IsApplicationUnitObject(const void* object);
bool IsLibraryUnitObject(const void* object);
bool IsControlSystemObject(const void* object);
bool IsFOURefElement(const void* object);
bool IsHWLibraryUnitElement(const void* object);
bool IsHWLibraryRefElement(const void* object);
bool IsHWTypeElement(const void* object);
bool IsFolderElement(const void* object);
bool IsLibraryRefElement(const void* object);
