#pragma once

#include "platform/CString.h"

// The file dialog the document library asks for a sample-set workbook: an open dialog to read
// one, a save dialog (with the suggested name) to write one. Empty when the user cancels.
CString ChooseSampleSetFile(int save, const CString& suggestedName);
