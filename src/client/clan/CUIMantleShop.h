#pragma once
// The shop panel of the clan mantle window: colours and patterns of the clan cloak on a turning preview
// of the own character, its grade requirement and price, and the purchase for the whole clan.
//
// A cloak code is colour + 100 x pattern (colour 0..9, pattern 0..5); 0 is the basic mantle, colour 0
// takes no pattern, a negative code is no cloak.
#include "R4Base/tables/CR4TableBase.h"
#include "R4Base/tables/GameTableRecords.h"
#include "R4Base/ui/CR4UIBase.h"

#include <array>
#include <cstdint>
#include <string>

// "None", "Basic Mantle", "<colour> Mantle" or "<colour> Mantle (Pattern <n>)".
std::string GetMantleName(int cloakCode);
// The first control of that identifier (any case) among the direct children, then depth-first below each.
CR4UIBase* FindChildDeep(const CR4UIBase* window, const std::string& id);

class CUIMantleShop : public CR4UIBase {
public:
    static constexpr int kColours = 10;
    static constexpr int kPatterns = 6;
    static constexpr int kColourSlots = 6;
    static constexpr int kPatternSlots = 4;

    CUIMantleShop();
    ~CUIMantleShop() override;
    void Release() override;
    bool Load(File& file) override;
    void SetVisible(bool show) override;
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    void Tick() override;
    void Render() override;
    bool HandleKeyDown(int key) override;

    // Opens the panel on the clan's current cloak (colour 1 without one) with the table (null when it did
    // not load).
    void Open(const CR4TableBase<__TABLE_CLOAK>* table);
    // Rebuilds the colour and pattern pages and the current choice.
    void Refresh();
    // The purchase outcome.
    void MsgRecv_Result(std::uint8_t code, std::int16_t cloakCode);
    // Why the own clan may not buy the row; empty when it may.
    static std::string CheckPurchase(const __TABLE_CLOAK* row);
    // The code of the choice: colour + 100 x pattern, 0 for the basic mantle, -1 for a pattern on colour 0.
    int ChoiceCode() const;

    int Colour() const { return m_iColour; }
    int Pattern() const { return m_iPattern; }
    int ColourPage() const { return m_iColourPage; }
    int PatternPage() const { return m_iPatternPage; }
    float Rotation() const { return m_fRotation; }
    bool Waiting() const { return m_bWaiting; }

private:
    const __TABLE_CLOAK* ChoiceRow() const;

    std::array<CR4UIImage*, kColourSlots> m_pImgColour{};
    std::array<CR4UIBase*, kColourSlots> m_pAreaColour{};
    std::array<CR4UIImage*, kPatternSlots> m_pImgBack{};
    std::array<CR4UIImage*, kPatternSlots> m_pImgPattern{};
    std::array<CR4UIBase*, kPatternSlots> m_pAreaPattern{};
    CR4UIBase* m_pAreaChar = nullptr;
    CR4UIString* m_pTextGrade = nullptr;
    CR4UIString* m_pTextItem = nullptr;
    CR4UIString* m_pTextMoney = nullptr;
    CR4UIString* m_pTextColourPage = nullptr;
    CR4UIString* m_pTextPatternPage = nullptr;
    CR4UIButton* m_pBtnLeft = nullptr;
    CR4UIButton* m_pBtnRight = nullptr;
    const CR4TableBase<__TABLE_CLOAK>* m_pTable = nullptr;
    int m_iColourPage = 0;
    int m_iPatternPage = 0;
    int m_iColour = 0;
    int m_iPattern = 0;
    float m_fRotation = 180.0f;
    bool m_bWaiting = false;
};
