#pragma once

// Files and folders by the program's paths. Every path argument may be written the program's
// way: '\' separators, and relative paths (".\BkPic\x.png", "Template\", "System\LisSet.ini")
// resolve against the program folder, not the working directory. Absolute paths ('/') are used
// as they are apart from the separators.

#include "platform/CString.h"
#include "platform/WinTypes.h"

#include <string>

// The executable's folder with a trailing '/'.
CString GetProgramFolder();
// Tests point the program folder at a private temporary folder; an empty text restores the
// executable's folder.
void SetProgramFolderForTesting(const CString& folder);
// The program's own file (program folder + executable name); the module argument is ignored.
DWORD GetModuleFileName(HMODULE module, LPTSTR buffer, DWORD size);

// Converts a path of the program's form to the system's: separators to '/', relative to the
// program folder. ToSystemPath gives the UTF-8 bytes to hand to the OS.
CString ToProgramPath(LPCTSTR path);
std::string ToSystemPath(LPCTSTR path);

// The separator of the system's paths, which every path the program builds uses.
constexpr char16_t kPathSeparator = u'/';
// folder and name joined by one separator; a folder that already ends in one ('/' or '\\')
// keeps it, an empty folder gives the name alone.
CString JoinPath(const CString& folder, const CString& name);
// A text that comes from outside (an instrument, a workbook) made fit to be part of a file name:
// path separators, the characters no file name on any desktop may hold (: * ? " < > |) and
// control characters become '_', so the text can never lead the name out of its folder.
CString MakeFileNameSafe(const CString& text);

// A system path with the program's wildcards ('*' and '?', nothing else) as a pattern for the
// system's matching: "[" and "]" stay part of names.
std::string WildcardPattern(const std::string& systemPath);
// True when a file or folder matches; the last element may hold '*' and '?' wildcards.
BOOL FileExists(LPCTSTR pattern);
BOOL PathFileExists(LPCTSTR path);
BOOL PathIsDirectory(LPCTSTR path);
// One folder; fails with ERROR_ALREADY_EXISTS or ERROR_PATH_NOT_FOUND as the program checks.
BOOL CreateDirectory(LPCTSTR path, void* security = nullptr);
// The folder and every missing parent; TRUE also when it already existed.
BOOL CreateFolderTree(LPCTSTR path);
BOOL RemoveDirectory(LPCTSTR path);
BOOL DeleteFile(LPCTSTR path);
BOOL CopyFile(LPCTSTR source, LPCTSTR target, BOOL failIfExists);
// Replaces an existing target atomically (rename).
BOOL MoveFile(LPCTSTR source, LPCTSTR target);
// Keeps a file that could not be read for inspection, as "<path>.unreadable-N" with the first free
// N, instead of letting a later save overwrite it. TRUE when it was moved; FALSE when there was no
// file or it could not be moved.
BOOL MoveAsideAsUnreadable(LPCTSTR path);

#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu
// Read-only means no write permission for anyone; clearing it gives the owner write access.
DWORD GetFileAttributes(LPCTSTR path);
BOOL SetFileAttributes(LPCTSTR path, DWORD attributes);

// The explicitly wide names of the same calls.
inline BOOL PathFileExistsW(LPCWSTR path)
{
    return PathFileExists(path);
}
inline BOOL PathIsDirectoryW(LPCWSTR path)
{
    return PathIsDirectory(path);
}
inline BOOL CreateDirectoryW(LPCWSTR path, void* security = nullptr)
{
    return CreateDirectory(path, security);
}
inline BOOL DeleteFileW(LPCWSTR path)
{
    return DeleteFile(path);
}
inline BOOL CopyFileW(LPCWSTR source, LPCWSTR target, BOOL failIfExists)
{
    return CopyFile(source, target, failIfExists);
}
inline BOOL MoveFileW(LPCWSTR source, LPCWSTR target)
{
    return MoveFile(source, target);
}
inline DWORD GetFileAttributesW(LPCWSTR path)
{
    return GetFileAttributes(path);
}
inline BOOL SetFileAttributesW(LPCWSTR path, DWORD attributes)
{
    return SetFileAttributes(path, attributes);
}
inline DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size)
{
    return GetModuleFileName(module, buffer, size);
}
