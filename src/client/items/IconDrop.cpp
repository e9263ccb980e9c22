/*
 * Routes the end of an icon drag by means of SelectedIconInfo: the entry goes to the window under
 * the cursor, or the cancel goes to the window it came from.
 */
#include "client/items/IconDrop.h"

#include "client/entries/ItemSlot.h"
#include "client/items/CR4UIWndBase.h"
#include "client/items/CUIInventory.h"
#include "client/items/CUITransactionDlg.h"
#include "client/items/CUIWareHouseDlg.h"
#include "client/players/MainProcHost.h"

bool OfferIconDrop(CR4UIBase* window, const UIPoint& point)
{
    // The cast gives null for a null window too, so that also returns false.
    auto* iconWindow = dynamic_cast<CR4UIWndBase*>(window);
    return iconWindow && iconWindow->ReceiveIconDrop(SelectedIconInfo.entry, point);
}

void CancelIconDropAtSource(const PlayWindows& windows)
{
    CR4UIWndBase* source = nullptr;
    switch (SelectedIconInfo.pos.wndKind) {
    case WndKindInventory: source = windows.inventory; break;
    case WndKindNpcShop: source = windows.transaction; break;
    case WndKindWareHouse: source = windows.wareHouse; break;
    default: break;
    }
    if (source)
        source->CancelIconDrop();
}
