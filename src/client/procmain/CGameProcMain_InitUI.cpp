// Setting the windows of play up when play is entered: loading them from the nation's layouts, placing
// and binding them. Every entry runs it again on the same windows; Init releases a window before it is
// attached again, so none is attached twice and no layout is loaded over another.
#include "client/procmain/CGameProcMain.h"

#include "R4Base/camera/__CameraData.h"
#include "R4Base/shape/CR4Shape.h"
#include "R4Base/tables/GameTables.h"
#include "client/character/CUIClanPage.h"
#include "client/character/CUIFriends.h"
#include "client/character/CUIQuest.h"
#include "client/character/CUIState.h"
#include "client/character/CUIVarious.h"
#include "client/chat/CUIChat.h"
#include "client/chat/CUIChat2.h"
#include "client/chat/CUIHelp.h"
#include "client/chat/CUIMessageWnd.h"
#include "client/chat/CUIMessageWnd2.h"
#include "client/chat/CUINotice.h"
#include "client/clan/CUIClanBank.h"
#include "client/clan/CUIClanList.h"
#include "client/clan/CUICreateClanName.h"
#include "client/clan/CUIMantle.h"
#include "client/hud/CUIClassChange.h"
#include "client/hud/CUICmd.h"
#include "client/hud/CUIExitMenu.h"
#include "client/hud/CUIPartyOrForce.h"
#include "client/hud/CUIStateBar.h"
#include "client/hud/CUITargetBar.h"
#include "client/items/CCountableItemEditDlg.h"
#include "client/items/CUIAutoLoot.h"
#include "client/items/CUIChaoticGenerator.h"
#include "client/items/CUIDroppedItemDlg.h"
#include "client/items/CUIInventory.h"
#include "client/items/CUIItemUpgrade.h"
#include "client/items/CUINPCEvent.h"
#include "client/items/CUIPowerUpStore.h"
#include "client/items/CUIRepairTooltipDlg.h"
#include "client/items/CUITransactionDlg.h"
#include "client/items/CUIUpgradeSelect.h"
#include "client/items/CUIWareHouseDlg.h"
#include "client/npc/CUIDead.h"
#include "client/npc/CUIEvents.h"
#include "client/npc/CUIInn.h"
#include "client/npc/CUILevelGuide.h"
#include "client/npc/CUINPCChangeEvent.h"
#include "client/npc/CUIPartyBBS.h"
#include "client/npc/CUIQuestMenu.h"
#include "client/npc/CUIQuestTalk.h"
#include "client/npc/CUITradeBBSEditDlg.h"
#include "client/npc/CUITradeBBSSelector.h"
#include "client/npc/CUITradeSellBBS.h"
#include "client/npc/CUIWarp.h"
#include "client/players/CPlayerMySelf.h"
#include "client/players/CSubProcPerTrade.h"
#include "client/ranking/CUIDropInfo.h"
#include "client/ranking/CUIRankings.h"
#include "client/skills/CUICmdEdit.h"
#include "client/skills/CUICmdList.h"
#include "client/skills/CUIGenie.h"
#include "client/skills/CUIHotKeyDlg.h"
#include "client/skills/CUISkillTreeDlg.h"
#include "client/ui/CUIManager.h"

#include <algorithm>

namespace {

// The layout strings of the UIs row, numbered from 0 (the row's first file name is string 0).
enum LayoutString : int {
    kCmd = 1, kChat = 2, kMsg = 3, kStateBar = 4, kVarious = 5, kStatePage = 6, kClanPage = 7, kQuestPage = 8,
    kFriendsPage = 9, kInventory = 10, kNpcShop = 11, kLoot = 12, kTargetBar = 13, kTargetMarker = 14,
    kSkillTree = 15, kHotKey = 16, kPartyBars = 18, kPartyBoard = 19, kHelp = 20, kNotice = 21, kCountEntry = 29,
    kNpcMenu = 30, kWarpList = 31, kRepairTooltip = 33, kClanList = 36, kClassChange = 37, kWareHouse = 39,
    kRePoint = 40, kInn = 42, kClanName = 43, kTradeBoard = 44, kTradeSelector = 45, kTradeBoardEdit = 46,
    kQuestMenu = 48, kQuestTalk = 49, kDead = 51, kChat2 = 55, kMsg2 = 56, kItemUpgrade = 57, kCmdList = 74,
    kCmdEdit = 75, kPowerUpStore = 77, kLevelGuide = 78, kExitMenu = 83, kMantle = 90, kMantleShop = 91,
    kUpgradeSelect = 141,
};

const __TABLE_UI_RESRC* OwnNationRow()
{
    return OwnPlayer ? Tables().UIs.Find(OwnPlayer->m_eNation) : nullptr;
}

// Places and loads the windows against one UIs row and the current camera's viewport. All arithmetic
// is signed: a window wider than the screen is placed at a negative or zero left edge, never far right.
class WindowSetUp {
public:
    explicit WindowSetUp(const __TABLE_UI_RESRC& row)
        : m_row(row), W(int(CurrentCameraData.vp.Width)), H(int(CurrentCameraData.vp.Height))
    {
    }

    const std::string& File(int string) const { return m_row.Column(string + 1); }
    // Attached to the interface manager, then loaded from its layout string.
    void Load(CR4UIBase* w, int string) const
    {
        w->Init(UIManager);
        w->LoadFromFile(File(string));
    }
    static int Width(const CR4UIBase* w) { return w->Region().Width(); }
    static int Height(const CR4UIBase* w) { return w->Region().Height(); }
    void Centre(CR4UIBase* w) const { w->SetPos((W - Width(w)) / 2, (H - Height(w)) / 2); }
    // At the right edge of the screen, y from the top.
    void RightEdge(CR4UIBase* w, int y) const { w->SetPos(W - Width(w), y); }
    static void Hide(CR4UIBase* w) { w->SetVisibleQuiet(false); }
    static void AddStyle(CR4UIBase* w, std::uint32_t bits) { w->SetStyle(w->Style() | bits); }
    // The icon windows' last steps: hidden, their kind, the icon window's type, state 0, the style.
    static void IconWindow(CR4UIWndBase* w, UIWndKind kind, std::uint32_t style)
    {
        Hide(w);
        w->InitIconWnd(kind);
        w->SetUIType(UI_TYPE_ICON_WND);
        w->SetState(0);
        w->SetStyle(style);
    }
    // A code-drawn window: its panel lives in its own drawing, so the element itself covers one pixel
    // and stays shown.
    static void CodeDrawn(CR4UIBase* w)
    {
        w->SetRect({0, 0, 1, 1});
        w->SetStyle(UISTYLE_INDEPENDENT);
        w->SetVisible(true);
    }

    const __TABLE_UI_RESRC& m_row;
    const int W, H;
};

} // namespace

void CGameProcMain::InitUI()
{
    // The count entry exists for the whole run from the first entry on, with or without layouts, so no
    // window ever finds it missing.
    if (!CountableItemEditDlg)
        CountableItemEditDlg = new CCountableItemEditDlg();

    const __TABLE_UI_RESRC* row = OwnNationRow();
    if (!row)
        return;
    const WindowSetUp s(*row);
    const int W = s.W, H = s.H;

    s.Load(m_pUICmd, kCmd);
    m_pUICmd->SetPos((W - s.Width(m_pUICmd)) / 2, H - s.Height(m_pUICmd));
    m_pUICmd->SetStyle(0x14);

    s.Load(m_pUIChatDlg, kChat);
    LoadUIPosition("Wnd_Chat", m_pUIChatDlg, 0, H - s.Height(m_pUICmd) - s.Height(m_pUIChatDlg) + 5);
    m_pUIChatDlg->SetStyle(0x14);
    m_pUIChatDlg->SetVisibleQuiet(true);

    s.Load(m_pUIChatDlg2, kChat2);
    m_pUIChatDlg2->SetStyle(0x14);
    s.Hide(m_pUIChatDlg2);

    const UIRect& chat = m_pUIChatDlg->Region();
    s.Load(m_pUIMsgDlg, kMsg);
    LoadUIPosition("Wnd_Msg", m_pUIMsgDlg, chat.right, chat.top);
    m_pUIMsgDlg->SetStyle(0x14);
    m_pUIMsgDlg->SetVisibleQuiet(true);

    s.Load(m_pUIMsgDlg2, kMsg2);
    m_pUIMsgDlg2->SetStyle(0x14);
    s.Hide(m_pUIMsgDlg2);

    // The message window always stands at the chat's top right, whatever was saved.
    m_pUIMsgDlg->SetPos(chat.right, chat.top);
    m_pUIChatDlg->MoveBy(0, -1);
    m_pUIMsgDlg->MoveBy(0, -1);

    s.Load(m_pUIStateBarAndMiniMap, kStateBar);
    m_pUIStateBarAndMiniMap->SetPos(0, 0);
    m_pUIStateBarAndMiniMap->SetStyle(0x14);

    s.Load(m_pUIVar, kVarious);
    s.Hide(m_pUIVar);
    if (CUIState* page = m_pUIVar->StatePage()) {
        page->LoadFromFile(s.File(kStatePage));
        page->SetVisibleQuiet(true);
    }
    if (CUIClanPage* page = m_pUIVar->ClanPage()) {
        page->LoadFromFile(s.File(kClanPage));
        s.Hide(page);
    }
    if (CUIFriends* page = m_pUIVar->FriendsPage()) {
        page->LoadFromFile(s.File(kFriendsPage));
        s.Hide(page);
    }
    s.AddStyle(m_pUIVar, UISTYLE_GROUP_A);
    if (CUIQuest* page = m_pUIVar->QuestPage()) {
        page->LoadFromFile(s.File(kQuestPage));
        s.Hide(page);
    }

    s.Load(m_pUITargetBar, kTargetBar);
    m_pUITargetBar->SetPos((W - s.Width(m_pUITargetBar)) / 2, 0);
    m_pUITargetBar->SetStyle(0x14);
    s.Hide(m_pUITargetBar);

    s.Load(m_pUIExitMenu, kExitMenu);
    s.Centre(m_pUIExitMenu);
    s.AddStyle(m_pUIExitMenu, UISTYLE_EXCLUSIVE);
    s.Hide(m_pUIExitMenu);
    m_pUIExitMenu->SetState(0);

    // The help keeps its saved visibility (shown when nothing was saved) but is always centred.
    s.Load(m_pUIHelp, kHelp);
    LoadUIPosition("Wnd_Help", m_pUIHelp, 0, 0);
    s.Centre(m_pUIHelp);

    s.Load(m_pUINotice, kNotice);
    s.Hide(m_pUINotice);

    const auto centredHidden = [&s](CR4UIBase* w, int string, std::uint32_t style) {
        s.Load(w, string);
        s.Centre(w);
        w->SetStyle(style);
        s.Hide(w);
    };
    centredHidden(m_pUIClassChange, kClassChange, UISTYLE_AUTO_CLOSE);
    centredHidden(m_pUINpcChange, kRePoint, 0x28);
    centredHidden(m_pUINpcEvent, kNpcMenu, 0x28);
    centredHidden(m_pUIWarp, kWarpList, 0x28);

    s.Load(m_pUIRepairTooltip, kRepairTooltip);
    m_pUIRepairTooltip->SetStyle(UISTYLE_ALWAYSTOP | UISTYLE_NEVER_RAISED);
    s.Hide(m_pUIRepairTooltip);
    m_pUIRepairTooltip->InitControls();

    s.Load(m_pUIPartyOrForce, kPartyBars);
    m_pUIPartyOrForce->SetPos(W - s.Width(m_pUIPartyOrForce), 0);
    m_pUIPartyOrForce->SetStyle(UISTYLE_INDEPENDENT);
    m_pUIPartyOrForce->SetVisible(false);

    s.Load(m_pUIDroppedItemDlg, kLoot);
    s.IconWindow(m_pUIDroppedItemDlg, WndKindLoot, m_pUIDroppedItemDlg->Style() | UISTYLE_AUTO_CLOSE);

    s.Load(m_pUITransactionDlg, kNpcShop);
    s.RightEdge(m_pUITransactionDlg, 10);
    s.IconWindow(m_pUITransactionDlg, WndKindNpcShop, m_pUITransactionDlg->Style() | 0xA0);

    if (m_pSubProcPerTrade)
        m_pSubProcPerTrade->InitUI();

    s.Load(m_pUIInventory, kInventory);
    m_pUIInventory->SetPos(465, 10);
    s.IconWindow(m_pUIInventory, WndKindInventory, m_pUIInventory->Style() | UISTYLE_GROUP_B);

    s.Load(CountableItemEditDlg, kCountEntry);
    CountableItemEditDlg->SetStyle(UISTYLE_ALWAYSTOP);
    s.Centre(CountableItemEditDlg);
    s.Hide(CountableItemEditDlg);
    CountableItemEditDlg->SetUIType(UI_TYPE_BASE);
    CountableItemEditDlg->SetState(0);

    s.Load(m_pUISkillTreeDlg, kSkillTree);
    s.RightEdge(m_pUISkillTreeDlg, 10);
    s.IconWindow(m_pUISkillTreeDlg, WndKindSkillTree, m_pUISkillTreeDlg->Style() | UISTYLE_GROUP_B);

    s.Load(m_pUICmdListDlg, kCmdList);
    s.RightEdge(m_pUICmdListDlg, 10);
    s.AddStyle(m_pUICmdListDlg, UISTYLE_GROUP_B);
    s.Hide(m_pUICmdListDlg);

    centredHidden(m_pUICmdEditDlg, kCmdEdit, UISTYLE_AUTO_CLOSE);

    // The hot-key bar: its style before its place, then shown whatever was saved.
    s.Load(m_pUIHotKeyDlg, kHotKey);
    m_pUIHotKeyDlg->SetStyle(UISTYLE_INDEPENDENT);
    const UIRect& stateBar = m_pUIStateBarAndMiniMap->Region();
    LoadUIPosition("Wnd_Hotkey", m_pUIHotKeyDlg, stateBar.left, stateBar.bottom);
    m_pUIHotKeyDlg->InitIconWnd(WndKindHotKey);
    m_pUIHotKeyDlg->SetUIType(UI_TYPE_ICON_WND);
    m_pUIHotKeyDlg->SetState(0);
    m_pUIHotKeyDlg->SetVisibleQuiet(true);

    s.Load(m_pUIClanList, kClanList);
    s.Hide(m_pUIClanList);

    s.Load(m_pUIPartyBBS, kPartyBoard);
    s.Centre(m_pUIPartyBBS);
    s.Hide(m_pUIPartyBBS);

    s.Load(m_pUIWareHouseDlg, kWareHouse);
    s.RightEdge(m_pUIWareHouseDlg, 10);
    s.IconWindow(m_pUIWareHouseDlg, WndKindWareHouse, 0xA0);

    if (m_pTargetSymbol)
        m_pTargetSymbol->LoadFromFile(s.File(kTargetMarker));

    centredHidden(m_pUIInn, kInn, 0x28);
    centredHidden(m_pUICreateClanName, kClanName, UISTYLE_AUTO_CLOSE);

    s.Load(m_pUIQuestMenu, kQuestMenu);
    m_pUIQuestMenu->SetStyle(UISTYLE_AUTO_CLOSE);
    s.Hide(m_pUIQuestMenu);

    centredHidden(m_pUIQuestTalk, kQuestTalk, UISTYLE_AUTO_CLOSE);

    s.Load(m_pUIDead, kDead);
    s.Centre(m_pUIDead);
    s.Hide(m_pUIDead);

    centredHidden(m_pUITradeBBS, kTradeBoard, UISTYLE_AUTO_CLOSE);
    centredHidden(m_pUITradeBBSSelector, kTradeSelector, UISTYLE_AUTO_CLOSE);

    // The trade board's entry editor belongs to no manager; what an earlier entry loaded goes first.
    m_pUITradeBBSEdit->Release();
    m_pUITradeBBSEdit->LoadFromFile(s.File(kTradeBoardEdit));
    s.Centre(m_pUITradeBBSEdit);
    s.Hide(m_pUITradeBBSEdit);

    s.Load(m_pUIUpgradeSelect, kUpgradeSelect);
    s.Centre(m_pUIUpgradeSelect);
    s.AddStyle(m_pUIUpgradeSelect, 0x28);
    s.Hide(m_pUIUpgradeSelect);
    m_pUIUpgradeSelect->SetState(0);

    s.Load(m_pUIItemUpgrade, kItemUpgrade);
    s.RightEdge(m_pUIItemUpgrade, 10);
    m_pUIItemUpgrade->SetStyle(0x28);
    s.Hide(m_pUIItemUpgrade);
    m_pUIItemUpgrade->SetState(0);

    s.Load(m_pUILevelGuide, kLevelGuide);
    s.RightEdge(m_pUILevelGuide, 10);
    m_pUILevelGuide->SetStyle(UISTYLE_GROUP_B);
    s.Hide(m_pUILevelGuide);

    // The code-drawn windows: each draws its own panel and launcher button.
    m_pUIGenie->Init(UIManager);
    m_pUIGenie->InitPanel(W);
    s.CodeDrawn(m_pUIGenie);

    // The mantle frame and its shop panel are two windows of the manager.
    if (const __TABLE_UI_RESRC* again = OwnNationRow()) {
        const WindowSetUp m(*again);
        m.Load(m_pUIMantle, kMantle);
        m.Hide(m_pUIMantle);
        m_pUIMantle->SetStyle(UISTYLE_AUTO_CLOSE);
        m.Centre(m_pUIMantle);
        CUIMantleShop& shop = m_pUIMantle->Shop();
        m.Load(&shop, kMantleShop);
        m.Hide(&shop);
        shop.SetStyle(UISTYLE_AUTO_CLOSE);
        m.Centre(&shop);
    }

    InitCodeDrawnPanels();

    s.Load(m_pUIPowerUpStore, kPowerUpStore);
    s.Hide(m_pUIPowerUpStore);
    m_pUIPowerUpStore->SetStyle(UISTYLE_AUTO_CLOSE);
    m_pUIPowerUpStore->SetPos((W - s.Width(m_pUIPowerUpStore)) / 2,
                              std::max(0, (H - s.Height(m_pUIPowerUpStore)) / 2));
}

void CGameProcMain::InitCodeDrawnPanels()
{
    m_pUIDropInfo->Create();

    m_pUIAutoLoot->Init(UIManager);
    m_pUIAutoLoot->LoadSettings();
    WindowSetUp::CodeDrawn(m_pUIAutoLoot);

    m_pUIEvents->InitWindow();

    m_pUIRankings->Create();

    m_pUIClanBank->Init(UIManager);
    WindowSetUp::CodeDrawn(m_pUIClanBank);

    m_pUIChaoticGenerator->Init(UIManager);
    m_pUIChaoticGenerator->LoadSettings();
    WindowSetUp::CodeDrawn(m_pUIChaoticGenerator);
}
