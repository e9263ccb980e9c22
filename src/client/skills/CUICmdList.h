#pragma once
// The command list: the chat commands by category, so the player can run one without typing it. The
// categories on one side, the commands of the chosen one on the other, each with its help as tooltip;
// choosing a command hands "/" + its word to the chat-command parser, or opens the command entry for the
// one command that needs an argument typed first. The game master's category is filled only for
// authority 0. It slides in from the right edge of the screen.
#include "R4Base/ui/CR4UIBase.h"
#include "client/ui/WindowSlide.h"

#include <cstdint>
#include <map>

class CR4UIButton;
class CR4UIList;

class CUICmdList : public CR4UIBase {
public:
    static constexpr int kCategories = 8;
    static constexpr std::uint32_t kTooltipColour = 0xFF90EE90;
    static constexpr std::uint32_t kCategoryColour = 0xFFFFFF00;

    struct Command {
        std::int32_t textId = 0; // the command's text; its help is the text 100 further
        std::uint8_t wordIndex = 0; // in the table of chat-command words
    };

    CUICmdList();
    ~CUICmdList() override;

    void Release() override;
    bool Load(File& file) override;
    bool ReceiveMessage(CR4UIBase* sender, std::uint32_t code) override;
    void Tick() override;
    void Render() override;
    bool HandleKeyDown(int key) override;
    bool HandleMouseWheel(int delta) override;
    void SetVisible(bool show) override;

    // Fills the categories and every category's commands anew (the game master's only for authority 0);
    // false without the two lists.
    bool CreateCategoryList();
    // The commands of a category into the command list; false above 7 or without the list.
    bool FillCommandList(int category);
    // Runs the command at that index of the shown category, or opens the entry for its argument.
    bool ChooseCommand(int index);
    // Starts the slide-out.
    void Close();

    int CurrentCategory() const { return m_iCurrentCategory; }
    int Focus() const { return m_iFocus; }
    CR4UIList* CategoryList() const { return m_pCategoryList; }
    CR4UIList* ContentList() const { return m_pContentList; }
    const std::multimap<std::uint8_t, Command>& Commands() const { return m_Commands; }

    // The slide in from the right edge and out again; the command-list command starts both.
    WindowSlide slide;

private:
    void AddCommandRange(std::uint8_t category, std::uint8_t firstWord, std::int32_t firstText, std::int32_t lastText);
    // Moves the selection of the focused list by one (Up -1, Down +1).
    void MoveSelection(int step);

    CR4UIButton* m_pBtnCancel = nullptr;
    CR4UIList* m_pCategoryList = nullptr;
    CR4UIList* m_pContentList = nullptr;
    int m_iCurrentCategory = 0;
    int m_iFocus = 0; // 0 the categories, 1 the commands
    std::multimap<std::uint8_t, Command> m_Commands;
};
