#pragma once
// Character selection: a small scene of the nation's chairs and the account's three characters with a
// camera that turns to bring the left or right place to the front. The procedure asks for the character
// list, builds the models, sends the chosen character and hands over to play; an empty place leads to
// character creation.
#include "R4Base/math/__Vector3.h"
#include "client/procedures/CGameProcedure.h"
#include "client/procedures/CharacterSlotInfo.h"
#include "platform/device/DeviceTypes.h"

#include <array>
#include <memory>

class CR4Camera;
class CR4Chr;
class CR4Light;
struct __TABLE_PLAYER_LOOKS;
class CR4Shape;
class CR4SndObj;
class CUICharacterSelect;

class CGameProcCharacterSelect : public CGameProcedure {
public:
    enum TurnState : std::uint8_t { TURNING = 1, STILL = 2, ACCEPTED = 3 };

    CGameProcCharacterSelect();
    ~CGameProcCharacterSelect() override;

    void Release() override;
    int MsgRecv_VersionCheck(Packet& packet) override;
    int MsgRecv_GameServerLogIn(Packet& packet) override;
    bool MsgRecv_CharacterSelect(Packet& packet) override;
    void MsgSend_CharacterSelect() override;
    void Init() override;
    void Tick() override;
    void Render() override;
    bool ProcessPacket(Packet& packet) override;

    void CharacterSelectOrCreate();
    void RotateLeft();
    void RotateRight();
    void BuildCharacterModel(int place, const CharacterSlotInfo& info);
    // Dresses model `model` (0..2) in the item: an item with a model file lands on the body part it names
    // (a plug item on none); without one, body part `part` takes the race's default file. The part worn
    // gets the wear texture of the item's durability.
    void SetCharacterPart(int model, const __TABLE_PLAYER_LOOKS* looks, int part, std::int32_t itemNumber,
                          std::int32_t durability);

    std::uint8_t CurrentPlace() const { return m_eCurPos; }
    std::uint8_t TargetPlace() const { return m_eDestPos; }
    void SetTargetPlace(std::uint8_t place) { m_eDestPos = place; }
    std::uint8_t TurnStateValue() const { return m_eTurnState; }
    void SetTurnState(std::uint8_t state) { m_eTurnState = state; }
    CR4SndObj* TurnSound() const { return m_pSndTurn; }
    const CharacterSlotInfo& Place(int index) const { return m_InfoChrs[std::size_t(index)]; }
    CR4Chr* Model(int index) const { return m_pChrs[std::size_t(index)].get(); }
    CUICharacterSelect* Window() const { return m_pUICharacterSelect.get(); }
    bool Accepted() const { return m_bAccepted; }
    float FadeAlpha() const { return m_fFadeAlpha; }
    const __Vector3& Eye() const { return m_vEye; }
    bool Fading() const { return m_bFade; }
    float SpotFactor() const { return m_fSpotFactor; }
    // The spot light over place 1..3 (device light 3 + place).
    const wf::gfx::Light& Spot(int place) const { return m_Spots[std::size_t(place - 1)]; }
    CR4Light* EngineLight(int index) const { return m_pLights[std::size_t(index)].get(); }

    static constexpr int kEngineLights = 8;

private:
    void DrawScene();
    // Prepares the scene's frame as it is and with the chosen place's spot lit (see PrepareScreenFrame),
    // while the screen loads and takes no input yet.
    void PrepareScene();
    void RecvCharacterList(Packet& packet);
    void RecvDeleteCharacter(Packet& packet);
    void RotateBy(float angle);
    bool InCentre(bool strict) const;
    void GoToPlay();
    // Writes the spot factor as the inner cone of the current place's spot light, enables it and sets it
    // on the device.
    void LightCurrentSpot();

    CR4SndObj* m_pSndTurn = nullptr;
    std::unique_ptr<CR4Shape> m_pChairs;
    std::array<std::unique_ptr<CR4Chr>, 3> m_pChrs;
    std::array<CharacterSlotInfo, 3> m_InfoChrs;
    std::unique_ptr<CR4Camera> m_pCamera;
    std::array<std::unique_ptr<CR4Light>, kEngineLights> m_pLights;
    std::array<wf::gfx::Light, 3> m_Spots;
    __Vector3 m_vEye{0, 0, 0};
    __Vector3 m_vEyeBase{0, 0, 0};
    __Vector3 m_vAt{0, -0.4f, 0};
    __Vector3 m_vUp{0, 1, 0};
    std::unique_ptr<CUICharacterSelect> m_pUICharacterSelect;
    std::uint8_t m_eCurPos = 1;
    std::uint8_t m_eDestPos = 1;
    std::uint8_t m_eTurnState = STILL;
    float m_fSpotFactor = 0.0f;
    float m_fFadeAlpha = 0.0f;
    bool m_bFade = false;
    bool m_bAccepted = false;
};
