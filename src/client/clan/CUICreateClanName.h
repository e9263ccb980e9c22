#pragma once
// The entry of a new clan's name (at most 20 bytes), with the text that asks for it. Its Yes asks to
// confirm the price; the confirmation box sends the creation request with the name kept here.
#include "R4Base/ui/CR4UIBase.h"

#include <cstddef>
#include <string>

class CUICreateClanName : public CR4UIBase {
public:
    static constexpr std::size_t kMaxNameBytes = 20;

    CUICreateClanName();
    ~CUICreateClanName() override;
    void Release() override;
    bool Load(File& file) override;
    void SetVisible(bool show) override;
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    // Shows the entry with that text, an empty field and the focus.
    void Open(int textNumber);
    int TextNumber() const { return m_iText; }
    // The name the player typed, cut to its first 20 bytes without splitting a two-byte character.
    std::string ClanName;
    static std::string BoundedName(const std::string& name);

private:
    CR4UIString* m_pTextMessage = nullptr;
    CR4UIEdit* m_pEditClan = nullptr;
    int m_iText = 0;
};
