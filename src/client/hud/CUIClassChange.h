#pragma once
// The class promotion dialog: the server opens it offering the master class of the own class or showing one
// of two messages; accepting promotes the own character at once and sends the request, and a refusal from
// the server puts back the class remembered when the offer was shown.
#include "R4Base/ui/CR4UIBase.h"

class CUIClassChange : public CR4UIBase {
public:
    CUIClassChange();
    ~CUIClassChange() override;

    // Shows the dialog of that kind (1 the offer, 2 and 3 a message).
    void Open(int kind);
    // The server refused the promotion: the remembered class comes back.
    void RevertClassChange();

    int Kind() const { return m_iKind; }

private:
    int m_iKind = 0;
};
