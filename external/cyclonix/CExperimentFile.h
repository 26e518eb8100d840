#pragma once

#include "platform/CString.h"

class CExperimentData;

// Reads and writes the experiment files (qstd, qsts, qstp): SQLite databases with
// their own application id and schema version; the schema is in README.md.
class CExperimentFile
{
public:
    static constexpr int kSchemaVersion = 1;

    // One atomic replacement of the file at `path`; eFileResult codes.
    static int Save(const CExperimentData& document, const CString& path, int kind);
    // Fills the document from the file; on failure the document is left unchanged.
    static int Load(CExperimentData& document, const CString& path);
};
