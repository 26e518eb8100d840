/*
 * Builds and frees the per-channel tables of the application object, and keeps its list of target
 * names. InitChannelTables must come first: it sets the channel count that InitChannelDyeNames
 * sizes its names by, the parameter records that receive those names, and the matrices that
 * InitCrosstalkDefaults fills. The destructor releases the dye list and then the channel tables.
 */
#include "shell/CAmploraApp.h"

namespace {
const char16_t* const kChannelDyeNames[CAmploraApp::kDefaultChannelCount] = {u"FAM",   u"Cy5", u"VIC",
                                                                             u"Cy5.5", u"ROX", u"MOT"};

// The trailing parentheses zero each row, so cells that no default sets hold 0.
float** NewMatrix(int size)
{
    auto** rows = new float*[static_cast<std::size_t>(size)];
    for (int i = 0; i < size; ++i) {
        rows[i] = new float[static_cast<std::size_t>(size)]();
    }
    return rows;
}

// The size must be the one the matrix was allocated with. The pointer is nulled through the
// reference, so a second call does nothing.
void DeleteMatrix(float**& rows, int size)
{
    if (rows == nullptr) {
        return;
    }
    for (int i = 0; i < size; ++i) {
        delete[] rows[i];
    }
    delete[] rows;
    rows = nullptr;
}
} // namespace

CAmploraApp::CAmploraApp() = default;

CAmploraApp::~CAmploraApp()
{
    FreeDyeList();
    FreeChannelTables();
}

void CAmploraApp::InitChannelTables()
{
    // The old matrices go first, while m_nMatrixSize still holds their row count.
    DeleteMatrix(m_ampCrosstalk, m_nMatrixSize);
    DeleteMatrix(m_meltCrosstalk, m_nMatrixSize);
    m_nChannelCount = kDefaultChannelCount;
    m_nMatrixSize = m_nChannelCount;
    m_ampCrosstalk = NewMatrix(m_nMatrixSize);
    m_meltCrosstalk = NewMatrix(m_nMatrixSize);
    for (int channel = 0; channel < m_nChannelCount; ++channel) {
        tagAnaAmplifyPara amp;
        amp.nChannelNo = channel + 1;
        m_ampParams.push_back(amp);
        tagAnaMeltCurvePara melt;
        melt.nChannelNo = channel + 1;
        m_meltParams.push_back(melt);
    }
}

void CAmploraApp::InitChannelDyeNames()
{
    m_dyeNames.assign(static_cast<std::size_t>(m_nChannelCount), CString());
    for (int channel = 0; channel < m_nChannelCount && channel < kDefaultChannelCount; ++channel) {
        m_dyeNames[static_cast<std::size_t>(channel)] = kChannelDyeNames[channel];
    }
    for (std::size_t i = 0; i < m_ampParams.size() && i < m_dyeNames.size(); ++i) {
        m_ampParams[i].strDye = m_dyeNames[i];
    }
    for (std::size_t i = 0; i < m_meltParams.size() && i < m_dyeNames.size(); ++i) {
        m_meltParams[i].strDye = m_dyeNames[i];
    }
}

void CAmploraApp::InitFilterDefaults()
{
    m_filters.push_back({1, 1, 1, 5, 0});
    m_filters.push_back({1, 2, 3, 1, 3});
    for (int i = 0; i < 4; ++i) {
        m_filters.push_back({0, 2, 3, 1, 3});
    }
}

void CAmploraApp::InitCrosstalkDefaults()
{
    // The highest cell written below is [2][4], which needs five columns. After FreeChannelTables
    // the size is 0, so the null matrices are not touched either.
    if (m_nMatrixSize < 5) {
        return;
    }
    for (float** matrix : {m_ampCrosstalk, m_meltCrosstalk}) {
        matrix[0][2] = 0.14f;
        matrix[1][3] = 0.15f;
        matrix[2][4] = 0.03f;
    }
}

void CAmploraApp::FreeChannelTables()
{
    DeleteMatrix(m_ampCrosstalk, m_nMatrixSize);
    DeleteMatrix(m_meltCrosstalk, m_nMatrixSize);
    m_nMatrixSize = 0;
    m_nChannelCount = 0;
    m_dyeNames.clear();
    m_ampParams.clear();
    m_meltParams.clear();
}

void CAmploraApp::FreeDyeList()
{
    // The list owns its dye records.
    for (CDBDyeInfo* dye : m_dyeList) {
        delete dye;
    }
    m_dyeList.clear();
}

// Returns -1 for an empty name, 1 for one already listed and 0 when added. The name goes before
// the first greater one: B added to A, C lands before C.
int CAmploraApp::AddTargetName(CString name, BOOL save)
{
    if (name.IsEmpty()) {
        return -1;
    }
    CLinkNode<CString>* greater = nullptr;
    for (CLinkNode<CString>* node = m_targetNames.head; node != nullptr; node = node->next) {
        const int order = node->value.Compare(name);
        if (order == 0) {
            return 1;
        }
        if (order > 0 && greater == nullptr) {
            greater = node;
        }
    }
    if (greater != nullptr) {
        m_targetNames.InsertBefore(greater, name);
    } else {
        m_targetNames.AddTail(name);
    }
    if (save) {
        SaveTargetNames();
    }
    return 0;
}
