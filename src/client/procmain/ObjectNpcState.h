#pragma once
// The state of an object NPC shown on its placed shape: doors and gates that open and close, levers, and
// objects that are shown or hidden. Both the NPC record and the object event turn the shape's first two
// parts by one table, so a lever stands the same way whichever packet moved it: kind 1 about (0, 1, 0)
// to 80 degrees when open, kind 2 about (0, 0, 1) to 90 degrees (-90 for the reversed gates), kind 3 (a
// lever) about (1, 0, 0) to +45 degrees for state 1 and -45 for state 0, other kinds to 0; the second
// part turns the opposite way. Only states 0 and 1 turn anything; other states leave the parts as they
// are. Kind 4 turns nothing: state 0 disables the shape (neither updated nor drawn), any other state
// enables it.
#include <cstdint>

class CR4ShapeExtra;

// The NPC record: the shape's own ObjectKind chooses the turn, which is set just short of its target so
// that the shape's next update ends it (and rebuilds the collision there). A reversed gate takes no part
// in move collision in state 0 and takes part in any other.
void SetObjectNpcState(CR4ShapeExtra& shape, std::uint32_t state);

// The object event: the packet's kind chooses the turn, which starts from where the parts stand, so that
// the shape's updates swing them over at the turning speed. The collision switch is the record's alone.
void ApplyObjectEvent(CR4ShapeExtra& shape, int kind, std::uint32_t state);

// The gates whose wings open to -90 degrees and that take no part in move collision in state 0.
bool IsReversedGate(std::int32_t objectId);
