/*
 * Walks the direct children in list order and returns the first match; only A to Z are folded, so
 * other bytes must be equal, and a null parent gives null.
 */
#include "client/ui/UIChildById.h"

namespace {

char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

} // namespace

CR4UIBase* UIChildById(const CR4UIBase* parent, const std::string& id)
{
    if (!parent)
        return nullptr;
    for (CR4UIBase* child : parent->Children()) {
        const std::string& cid = child->ID();
        if (cid.size() != id.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < id.size() && same; ++i)
            same = Lower(cid[i]) == Lower(id[i]);
        if (same)
            return child;
    }
    return nullptr;
}
