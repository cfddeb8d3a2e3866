#pragma once
// The name rules of the open interface: object names (IEC identifiers that are no device name of the
// file system, at most 20 characters or 32 with long names) and folder paths.

class CString;

// No blank, a valid IEC identifier, no reserved device name (CON, AUX, CLOCK$, COM1 to COM9, PRN,
// LPT1 to LPT9, NUL in any case), not empty, and unless unlimited at most 32 characters with long
// names, else 20.
bool IsValidObjectName(const CString& name, bool longNames = false, bool noLimit = false);

// False beyond 260 characters. Otherwise the path is trimmed of blanks and gets a closing "\" unless
// it ends in one or in "/", and must then pass the file layer's folder-path rules (at most 210
// characters, no blank beside a backslash or at the end, none of ?"/<>*|[];=,{}).
bool IsValidFolderPath(CString& path);

// A task name: an IEC identifier of at most 25 characters.
bool IsValidTaskName(const CString& name);
// The empty text (no task), a task name, or a controller part (an identifier of at most 32
// characters) and a task name separated by the first full stop.
bool IsValidTaskConnection(const CString& text);
// Splits at the first full stop; false, with both parts untouched, when there is none.
bool SplitTaskConnection(const CString& text, CString& controller, CString& task);
