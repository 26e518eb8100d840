#pragma once

// The process-wide sample-type tables every page that shows or edits wells shares: names in the
// current language, types by name in either language, colours and abbreviations. The application
// object fills them at start-up; a language switch refills the names. User-interface thread only.

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "setup/tagTypeColors.h"

// Names of types 0 to 9 in the current language, replacing earlier ones. 0.
int InitSampleTypeNames();
// Name to type, from the names in language 0 and then language 1 (a later equal name wins). 0.
int InitSampleTypeIds();
// The colours of types 0 to 9. 0.
int InitSampleTypeColors();
// "UN", "ST", "NT", "NC", "PC", "IC" for types 1, 2, 3, 4, 5, 9. 0.
int InitSampleTypeAbbrs();

// Empty for a type without a name (10 and anything outside 0 to 9).
CString GetSampleTypeName(int type);
// Empty for a type without an abbreviation.
CString GetSampleTypeAbbr(int type);
// 0 (no sample) for a name not in the table, the empty name included.
int GetSampleTypeByName(const CString& name);
// Null for a type without colours; the plate then draws its default colours.
const tagTypeColors* GetSampleTypeColors(int type);

struct tagLegend;

// The sample-type legend under a plate: types 1, 2, 5, 4 and 3, each a circle of its fill colour
// beside its name in the current language. Spacings, scaled by the x scale: margin 41, circle
// half-size 6, 8 after the circle, 20 after the text, 10 per character in English (14 otherwise).
// The font stays the host's.
void FillSampleTypeLegend(tagLegend& legend, BOOL english);
