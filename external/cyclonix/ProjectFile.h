#pragma once

#include "platform/CString.h"

#include <cstdint>
#include <vector>

class CReagentItem;
class CSqliteDb;

// Project files (qprj): SQLite files holding one or more projects in order. The
// project tables can also live inside another of the library's files (a template
// keeps its project this way): create them with ProjectTablesSchema and write and
// read projects by their key.

constexpr std::int32_t kProjectFileApplicationId = 0x416D504A; // "AmPJ"
constexpr int kProjectFileSchemaVersion = 1;
// Larger matrices in a file are taken as damage, not as data.
constexpr int kMaxCrossTalkDim = 16;

enum eProjectFileResult
{
    PROJECT_FILE_OK = 0,
    PROJECT_FILE_MISSING = -1,
    PROJECT_FILE_NOT_OURS = -2, // not a project file, or damaged
    PROJECT_FILE_NEWER = -3,    // written by a newer program
    PROJECT_FILE_DAMAGED = -4,  // tables unreadable
};

const char* ProjectTablesSchema();
// Stores one project under `key` (its position among the file's projects).
bool WriteProjectTables(CSqliteDb& db, std::int64_t key, const CReagentItem& item);
// Fills `item` from the project stored under `key`; false leaves it unchanged.
bool ReadProjectTables(const CSqliteDb& db, std::int64_t key, CReagentItem& item);
// Keys of the stored projects in order.
bool ListProjectKeys(const CSqliteDb& db, std::vector<std::int64_t>& keys);

// Replaces the file at `path` with these projects, in one step.
bool WriteProjectFile(const CString& path, const std::vector<const CReagentItem*>& items);
// Reads every project of the file (new objects, the caller owns them); on failure
// nothing is added.
int ReadProjectFile(const CString& path, std::vector<CReagentItem*>& items);
