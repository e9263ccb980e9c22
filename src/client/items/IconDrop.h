#pragma once
// What the UI manager's icon-drop hooks do in play: the icon window under the cursor is offered the
// dragged entry, and a drop over no icon window goes back to its source window (the inventory, the NPC
// shop and the warehouse; the others put their icon back themselves). The main procedure's adapter
// installs them while play runs.
#include "R4Base/ui/UITypes.h"

class CR4UIBase;
struct PlayWindows;

// ReceiveIconDrop of an icon window with the entry of SelectedIconInfo; false for an element that is no
// icon window.
bool OfferIconDrop(CR4UIBase* window, const UIPoint& point);
// CancelIconDrop of the window the drag came from, when it is the inventory, the NPC shop or the warehouse.
void CancelIconDropAtSource(const PlayWindows& windows);
