/*
 * Keeps one flag triple per channel and answers whether any triple holds a nonzero member.
 */
#include "controls/tagChannelFlags.h"

void tagChannelFlags::Clear()
{
    flags.clear();
    flags.shrink_to_fit();
}

int tagChannelFlags::SetCount(int n)
{
    if (n < 0) {
        return -1;
    }
    if (n == count) {
        return 1;
    }
    count = n;
    flags.assign(static_cast<std::size_t>(n), {0, 0, 0});
    return 0;
}

int tagChannelFlags::AnyChanged() const
{
    // The size test matters after Clear, which empties the vector but leaves count unchanged.
    for (int i = 0; i < count && i < static_cast<int>(flags.size()); ++i) {
        for (int value : flags[static_cast<std::size_t>(i)]) {
            if (value != 0) {
                return 1;
            }
        }
    }
    return 0;
}
