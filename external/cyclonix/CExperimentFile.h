#pragma once

#include "platform/CString.h"

#include <cstdint>

class CExperimentData;

// Reads and writes the experiment files (qstd, qsts, qstp): SQLite databases with
// their own application id and schema version; the schema is in README.md.
class CExperimentFile
{
public:
    static constexpr int kSchemaVersion = 1;
    static constexpr int kApplicationId = 0x416D4558; // "AmEX"

    // One atomic replacement of the file at `path`; eFileResult codes.
    static int Save(const CExperimentData& document, const CString& path, int kind);
    // Fills the document from the file; on failure the document is left unchanged.
    static int Load(CExperimentData& document, const CString& path);
    // Test seam: called inside the save transaction, after every row is written and
    // before the commit, so a test can end the process there.
    static void SetSaveInterruptHook(void (*hook)());

private:
    struct Io;
};
