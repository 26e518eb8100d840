/*
 * Builds the constants record of an instrument: name and serial number from the caller, fixed
 * codes and a table of six dye channels from here, and the member initialisers for the rest.
 */
#include "external/devora/DevoraTypes.h"

tagInstanceConstants tagInstanceConstants::Defaults(const CString& name, const CString& sn)
{
    tagInstanceConstants constants;
    constants.strName = name;
    constants.strSN = sn;
    constants.strCode = _T("QP96-6");
    constants.strVersion = _T("2.1.0");
    constants.strSoftwareVersion = _T("1.4.2");
    const struct
    {
        const char16_t* dye;
        int excitation;
        int emission;
    } table[] = {
        {u"FAM", 470, 520},   {u"Cy5", 630, 670}, {u"VIC", 525, 560},
        {u"Cy5.5", 680, 710}, {u"ROX", 575, 610}, {u"MOT", 470, 470},
    };
    int channel = 1;
    for (const auto& row : table) {
        tagScanChannelInfo info;
        // Channel numbers follow the row order, from FAM as 1 to MOT as 6, so moving a row
        // renumbers the channels after it.
        info.nChannel = channel++;
        info.strDye = row.dye;
        info.nExcitation = row.excitation;
        info.nEmission = row.emission;
        info.nGain = 128;
        constants.channels.push_back(info);
    }
    return constants;
}
