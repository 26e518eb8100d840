#pragma once

#include "controls/CEditModeAbs.h"
#include "external/cyclonix/CTubeInfo.h"
#include "platform/CDialog.h"
#include "platform/Colors.h"

#include <utility>
#include <vector>

// The sample register page of an experiment window. Until its plate and sample table come, it
// keeps the well records the setup page hands it, by well index.
class CSamSetDlg : public CDialogEx, public CEditModeAbs
{
public:
    CSamSetDlg() : CDialogEx(129) { SetBackgroundColor(RGB(255, 255, 255), FALSE); }

    int SetEditMode(int newMode) override { return std::exchange(mode, newMode) == newMode ? 1 : 0; }

    // Well wells[i] takes tubes[i]; indexes below 0 are skipped. 0.
    int UpdateWells(const std::vector<int>& wells, const std::vector<CTubeInfo>& tubes)
    {
        for (size_t i = 0; i < wells.size() && i < tubes.size(); ++i) {
            if (wells[i] < 0) {
                continue;
            }
            if (static_cast<size_t>(wells[i]) >= m_wells.size()) {
                m_wells.resize(static_cast<size_t>(wells[i]) + 1);
            }
            m_wells[static_cast<size_t>(wells[i])] = tubes[i];
        }
        return 0;
    }
    const std::vector<CTubeInfo>& GetWells() const { return m_wells; }

private:
    std::vector<CTubeInfo> m_wells;
};
