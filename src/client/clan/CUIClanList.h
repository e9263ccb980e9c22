#pragma once
// The clan list: the clans of the server by id and name, to join one or found a new one.
#include "R4Base/ui/CR4UIBase.h"

#include <map>
#include <string>

class CUIClanList : public CR4UIBase {
public:
    CUIClanList();
    ~CUIClanList() override;

    // Adds the clan; an id already listed keeps its first name.
    void ClanInfoInsert(int clanId, const std::string& name);
    // Removes the clan; an absent id is ignored.
    void ClanInfoDelete(int clanId);

    const std::map<int, std::string>& Clans() const { return m_Clans; }

private:
    std::map<int, std::string> m_Clans;
};
