#pragma once
// The drop finder's search field: an edit of its own class, made and placed by the drop finder, whose text
// element the drop finder makes too.
#include "R4Base/ui/CR4UIEdit.h"

class CR4UIString;

class CUIDropSearchEdit : public CR4UIEdit {
public:
    // Makes text the element the field shows its text in.
    void SetTextElement(CR4UIString* text) { m_pBuffOutRef = text; }
    CR4UIString* TextElement() const { return m_pBuffOutRef; }
};
