/*
 * Declares a window that edits the player's character in place: race, class, face, hair and
 * statistics live in the shared OwnPlayer, and the object holds just the bonus points and pointers
 * to its controls. Those pointers are null before Load and after Release, so the accessors can
 * return null, and their indices are not range-checked.
 */
#pragma once
// The character-creation window: race, class, face and hair buttons, the five statistics with their
// plus and minus buttons and the bonus points, the description, the preview area and the name.
#include "R4Base/ui/CR4UIBase.h"

#include <array>

class CR4UIArea;
class CR4UIButton;
class CR4UIEdit;
class CR4UIImage;
class CR4UIString;

class CUICharacterCreate : public CR4UIBase {
public:
    static constexpr int kStats = 5;

    CUICharacterCreate() = default;
    ~CUICharacterCreate() override = default;

    void Release() override;
    bool Load(File& file) override;
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    std::uint32_t HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous) override;

    void ResetDisplay();
    void UpdateStatDisplay();
    // Also clears the player's class, so a class has to be picked again afterwards.
    void UpdateRaceButtons(int race);
    void UpdateClassButtons(int klass);

    int BonusPoints() const { return m_iBonusPoints; }
    CR4UIButton* RaceButton(int i) const { return m_pBtnRaces[std::size_t(i)]; }
    // 0 the previous, 1 the next face or hair.
    CR4UIButton* FaceButton(int i) const { return m_pBtnFace[std::size_t(i)]; }
    CR4UIButton* HairButton(int i) const { return m_pBtnHair[std::size_t(i)]; }
    CR4UIButton* ClassButton(int i) const { return m_pBtnClasses[std::size_t(i)]; }
    CR4UIImage* ClassImage(int i) const { return m_pImgClasses[std::size_t(i)]; }
    CR4UIString* StatText(int i) const { return m_pStrStats[std::size_t(i)]; }
    CR4UIString* BonusText() const { return m_pStrBonus; }
    CR4UIEdit* NameEdit() const { return m_pEditName; }

private:
    // Call only with a player and a name control present.
    bool CreateRequest();

    // Points still to be spent, from 0 up to m_iBonusPointsStart, the number the chosen race and
    // class began with.
    int m_iBonusPoints = 0;
    int m_iBonusPointsStart = 0;
    // Indexed by place in the window, not by race code.
    std::array<CR4UIButton*, 4> m_pBtnRaces{};
    std::array<CR4UIButton*, 4> m_pBtnClasses{};
    // Shown in place of the class button when the race can't take that class.
    std::array<CR4UIImage*, 4> m_pImgClasses{};
    std::array<CR4UIString*, kStats> m_pImgStats{};
    std::array<CR4UIString*, kStats> m_pStrStats{};
    std::array<CR4UIArea*, kStats> m_pAreaStats{};
    CR4UIString* m_pStrDesc = nullptr;
    CR4UIString* m_pStrBonus = nullptr;
    std::array<CR4UIButton*, 2> m_pBtnFace{};
    std::array<CR4UIButton*, 2> m_pBtnHair{};
    CR4UIArea* m_pAreaCharacter = nullptr;
    CR4UIEdit* m_pEditName = nullptr;
};
