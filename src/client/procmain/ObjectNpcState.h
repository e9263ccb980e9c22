#pragma once
// The state of an object NPC shown on its placed shape: doors and gates that open and close, levers, and
// objects that are shown or hidden. The shape's ObjectKind chooses how it turns, its ObjectId marks the
// gates whose wings open the other way and leave the move collision while closed. The NPC record and the
// object event both set it through here, so a lever stands the same way whichever packet moved it.
#include <cstdint>

class CR4ShapeExtra;

// Turns the shape's first two parts toward the angles of the state, reaching them on the shape's next
// update: kind 1 about (0, 1, 0) to 80 degrees when open, kind 2 about (0, 0, 1) to 90 degrees (-90 for
// the reversed gates), kind 3 (a lever) about (1, 0, 0) to +45 degrees for state 1 and -45 for state 0,
// other kinds to 0; the second part turns the opposite way. A state other than 1 counts as 0. Kind 4
// turns nothing: state 0 disables the shape (neither updated nor drawn), any other state enables it.
void SetObjectNpcState(CR4ShapeExtra& shape, std::uint32_t state);

// The gates whose wings open to -90 degrees and that take no part in move collision in state 0.
bool IsReversedGate(std::int32_t objectId);
