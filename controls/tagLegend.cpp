/*
 * Relabels the first five legend entries in list order; the count check lets the loop follow next
 * without testing for null.
 */
#include "controls/tagLegend.h"

#include "external/language/CLanguageInfo.h"

void tagLegend::SetSampleTypeTexts()
{
    if (items.count < 5) {
        return;
    }
    const int textIds[] = {TextId(211), TextId(212), TextId(215), TextId(214), TextId(213)};
    CLinkNode<tagLegendItem>* node = items.head;
    for (int id : textIds) {
        node->value.text = CLanguageInfo::GetInstance()->GetText(id);
        node = node->next;
    }
}
