#pragma once
// The character model: a joint, an animation table, body parts and plugs, drawn with its part skins.
// So far it keeps the file names it is given and the animation it is told to play, and draws nothing;
// a model without animation data counts its animation as played at once.
#include "R4Base/transform/CR4TransformCollision.h"

#include <cstdint>
#include <string>
#include <vector>

class CR4Texture;

class CR4Chr : public CR4TransformCollision {
public:
    CR4Chr() = default;
    ~CR4Chr() override;
    CR4Chr(const CR4Chr&) = delete;
    CR4Chr& operator=(const CR4Chr&) = delete;

    // Empties the model for reuse.
    void Release() override;

    void AllocParts(int count);
    void AllocPlugs(int count);
    int PartCount() const { return int(m_Parts.size()); }
    int PlugCount() const { return int(m_Plugs.size()); }
    // The part's file; the same name leaves it, an empty name releases it. False for a bad index.
    bool SetPart(int index, const std::string& fileName);
    bool SetPlug(int index, const std::string& fileName);
    const std::string& PartFile(int index) const;
    // The part's second texture (drawn over the first, e.g. wear), from the texture manager at the
    // given level of detail. The same name, ignoring case, keeps the texture held; another name gives
    // it back and takes the new one; an empty name only gives it back. False for a bad index.
    bool SetPartTexture2(int index, const std::string& fileName, int lod);
    CR4Texture* PartTexture2(int index) const;
    const std::string& PlugFile(int index) const;
    void SetJointFile(const std::string& fileName) { m_szJoint = fileName; }
    const std::string& JointFile() const { return m_szJoint; }
    void SetAnimControlFile(const std::string& fileName) { m_szAnimControl = fileName; }
    const std::string& AnimControlFile() const { return m_szAnimControl; }
    void InitJoints() {}

    void SetAnimation(int index, int playMode, float blend, float speed, bool resetSecondLayer);
    int Animation() const { return m_iAnimation; }
    // 0 until the running animation has completed one play.
    int PlayCount() const { return m_iPlayCount; }
    void Tick(float frame) override;
    void Render();
    void ResetLOD() { m_iLOD = 0; }

private:
    struct Part {
        std::string file;
        CR4Texture* pTex2 = nullptr;
    };
    void ReleaseParts();

    std::vector<Part> m_Parts;
    std::vector<std::string> m_Plugs;
    std::string m_szJoint;
    std::string m_szAnimControl;
    int m_iAnimation = -1;
    int m_iPlayCount = 0;
    int m_iLOD = 0;
};
