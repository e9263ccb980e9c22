#pragma once
// The inn keeper's menu: the warehouse, founding a clan, and the sale side of the trade board.
#include "R4Base/ui/CR4UIBase.h"

#include <cstdint>

class CUIInn : public CR4UIBase {
public:
    static constexpr int kClanLevel = 20;
    static constexpr std::int32_t kClanPrice = 500000;

    CUIInn();
    ~CUIInn() override;
    void SetVisible(bool show) override;
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    bool HandleKeyDown(int key) override;
    // The text that refuses the own player a clan (level, gold, already in one), or 0 when it may found one.
    static int ClanFoundingRefusal();
    // An OK box with the text (6501 shows the founding price); also the clan-create reply's.
    static void PostTextMessageBox(int text);
};
