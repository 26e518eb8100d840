#include "analysis/CResultList.h"

#include "external/cyclonix/CExperimentData.h"
#include "external/language/LanguageText.h"
#include "setup/SampleTypeTables.h"

namespace {

// Levels whose users never see the last (turbidity) channel in the results.
constexpr int kNoLastChannelLevels[] = {1, 6};

struct tagColumnSpec
{
    int nTitleId; // 0: a fixed title
    const char16_t* pTitle;
    int nWidthEnglish;
    int nWidthOther;
};

constexpr tagColumnSpec kColumns[CResultList::COLUMN_COUNT] = {
    {29, nullptr, 36, 51},  {76, nullptr, 51, 64},  {47, nullptr, 82, 79},   {64, nullptr, 68, 131},
    {51, nullptr, 75, 49},  {53, nullptr, 75, 75},  {0, u"Ct", 49, 49},      {0, u"Tm1", 75, 75},
    {0, u"Tm2", 71, 71},    {55, nullptr, 110, 78}, {95, nullptr, 156, 131}, {48, nullptr, 86, 63},
    {30, nullptr, 78, 110}, {54, nullptr, 71, 71},  {98, nullptr, 81, 49},   {20, nullptr, 160, 160},
};

bool IsColumn(int column)
{
    return column >= 0 && column < CResultList::COLUMN_COUNT;
}

int ChannelsShown(const CExperimentData& document, int userLevel)
{
    int channels = document.m_nChannelCount;
    for (int level : kNoLastChannelLevels) {
        if (userLevel == level) {
            --channels;
        }
    }
    return channels;
}

bool HasRow(const CTubeInfo& tube, const std::vector<int>& buttons, int channel)
{
    if (channel >= static_cast<int>(buttons.size()) || buttons[static_cast<size_t>(channel)] != 1) {
        return false;
    }
    const CDyeTargetInfo* target = tube.GetTargetInfo(channel);
    return target != nullptr && target->GetBeSelected();
}

} // namespace

std::vector<CResultList::tagRowRef> CResultList::CollectRows(const CExperimentData& document,
                                                             const std::vector<int>& selection, int userLevel)
{
    std::vector<tagRowRef> rows;
    const int wells = document.GetTubeCount();
    if (wells < 1 || static_cast<int>(selection.size()) != wells) {
        return rows;
    }
    const std::vector<int> buttons = document.GetDataAnaChannelBtSelectState();
    const int channels = ChannelsShown(document, userLevel);
    for (int r = 0; r < document.GetRowCount(); ++r) {
        for (int c = 0; c < document.GetColCount(); ++c) {
            const int well = r * document.GetColCount() + c;
            const CTubeInfo* tube = document.GetTubeInfoAt(well);
            if (tube == nullptr || selection[static_cast<size_t>(well)] != 1 || tube->GetBeNoneSampleType()) {
                continue;
            }
            for (int channel = 0; channel < channels; ++channel) {
                if (HasRow(*tube, buttons, channel)) {
                    rows.push_back({well, channel});
                }
            }
        }
    }
    return rows;
}

CString CResultList::FormatCt(double ct, int cycles)
{
    if (!(ct >= 1.0 && ct < cycles)) {
        return CString(u"N/A");
    }
    CString text;
    text.Format(u"%.2lf", ct);
    return text;
}

CString CResultList::GetCtColumnTitle(const CExperimentData* document)
{
    return document == nullptr || document->GetBeVEXAExperFile() ? CString(u"Tt") : CString(u"Ct");
}

CString CResultList::GetColumnTitle(int column, const CExperimentData* document)
{
    if (!IsColumn(column)) {
        return CString();
    }
    if (column == COL_CT) {
        return GetCtColumnTitle(document);
    }
    const tagColumnSpec& spec = kColumns[column];
    return spec.nTitleId != 0 ? Text(spec.nTitleId) : CString(spec.pTitle);
}

int CResultList::GetColumnWidth(int column, bool english)
{
    if (!IsColumn(column)) {
        return 0;
    }
    return english ? kColumns[column].nWidthEnglish : kColumns[column].nWidthOther;
}

CString CResultList::GetCellText(const CExperimentData& document, const tagRowRef& row, int rowIndex,
                                 int column, int quantityDigits)
{
    const CTubeInfo* tube = document.GetTubeInfoAt(row.nWell);
    const CDyeTargetInfo* target = tube != nullptr ? tube->GetTargetInfo(row.nChannel) : nullptr;
    if (target == nullptr) {
        return CString();
    }
    CString text;
    switch (column) {
    case COL_NUMBER:
        text.Format(u"%d", rowIndex + 1);
        return text;
    case COL_WELL:
        return tube->GetTubeLabel(document.GetColCount());
    case COL_SAMPLE_TYPE:
        return GetSampleTypeName(tube->GetSampleType());
    case COL_SAMPLE_ID:
        return tube->GetSampleID();
    case COL_DYE:
        return tube->GetDyeName(row.nChannel);
    case COL_TARGET:
        return tube->GetTargetName(row.nChannel);
    case COL_CT:
        return FormatCt(target->m_dCt, document.GetAmplifyDataNum());
    case COL_TM1:
        return target->GetTm1String();
    case COL_CALC_QUANTITY:
        return tube->GetCalculatedDensityString(row.nChannel, quantityDigits);
    case COL_STD_QUANTITY:
        return tube->GetBeNeedDensity() ? tube->GetDensityString(row.nChannel, quantityDigits) : CString();
    case COL_SAMPLE_NAME:
        return tube->GetSampleName();
    case COL_PROJECT:
        return document.GetProjectName();
    case COL_COMMENTS:
        return tube->GetComments();
    default: // Tm2, colour and conclusion stay empty
        return CString();
    }
}

COLORREF CResultList::GetRowColor(const CExperimentData& document, const tagRowRef& row)
{
    const CTubeInfo* tube = document.GetTubeInfoAt(row.nWell);
    return tube != nullptr ? tube->GetSampleDyeTargetColor(row.nChannel) : 0;
}
