#pragma once
// A labelled region: a string child and an image child that always cover the whole static. Reports a
// left press to its parent. Tail: 'click' sound name (int32 length <= 260 + bytes).
#include "R4Base/ui/CR4UIBase.h"

class CR4UIStatic : public CR4UIBase {
public:
    CR4UIStatic();
    ~CR4UIStatic() override;

    void Release() override;
    bool Load(File& file) override;
    void SetRect(const UIRect& rect) override;
    std::uint32_t HandleMouse(std::uint32_t flags, const UIPoint& current, const UIPoint& previous) override;

    virtual std::string GetString() const;
    virtual void SetString(const std::string& text);

    CR4UIString* StringChild() const { return m_pBuffOutRef; }
    CR4UIImage* ImageChild() const { return m_pImageBkGnd; }
    CR4SndObj* ClickSound() const { return m_pSnd_Click; }

protected:
    void CopyOwnValues(const CR4UIBase& source) override;
    // Binds the image and string children that come first in the file (the back-most ones).
    void BindParts();

    CR4UIString* m_pBuffOutRef = nullptr;
    CR4UIImage* m_pImageBkGnd = nullptr;
    CR4SndObj* m_pSnd_Click = nullptr;
};
