#pragma once

#include "platform/CWnd.h"

// The first visible window of type T among window's descendants, depth first, or nullptr.
template <typename T> T* FindVisibleDescendant(CWnd& window)
{
    for (CWnd* child : window.GetChildren()) {
        if (!child->IsWindowVisible()) {
            continue;
        }
        if (auto* found = dynamic_cast<T*>(child)) {
            return found;
        }
        if (T* deeper = FindVisibleDescendant<T>(*child)) {
            return deeper;
        }
    }
    return nullptr;
}
