#include "external/cyclonix/AnalysisParaRecords.h"

bool tagAnaAmplifyPara::IsTurbidityRow() const
{
    // Exact and case-sensitive: "mot" is an ordinary dye.
    return strDye == u"MOT";
}
