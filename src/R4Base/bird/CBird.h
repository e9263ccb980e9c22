#pragma once
// One ambient bird of an outdoor zone: a shape that circles a pivot on a smooth, slowly varying path,
// faces its direction of flight and calls now and then.
//
// Bird file (text): "ResourceName = <shape file>", "Pivot = x y z", "Radius = r", "RadiusY = ry",
// "Speed = s" (linear speed along the circle; 0 when the line is missing). A bird whose file is
// missing, short, has a name beyond MaxNameLength or a radius of 0 or less has no shape: it is
// neither moved, drawn nor heard.
#include "R4Base/base/CR4Base.h"
#include "R4Base/math/__Vector3.h"

#include <string>
#include <string_view>

class CR4Shape;
class CR4SndObj;

class CBird : public CR4Base {
public:
    static constexpr std::size_t MaxNameLength = 260;
    // Seconds between calls: the first after CallAfter, later ones CallAfter to CallAfter + 19.
    static constexpr float CallAfter = 30.0f;
    // The sound-table row of the call.
    static constexpr int CallSound = 1000;

    CBird() = default;
    ~CBird() override;
    CBird(const CBird&) = delete;
    CBird& operator=(const CBird&) = delete;

    // Gives the sound back, deletes the shape, zeroes the flight.
    void Release() override;
    // Reads the bird file's text; false leaves the bird without shape (with the values read so far).
    bool Parse(std::string_view text, std::string& resourceName);
    // Release, read the file, load the shape and draw the flight's rates; see the file comment.
    void Load(const std::string& fileName);
    void Tick();
    void Render();

    CR4Shape* m_pShape = nullptr;
    __Vector3 m_vPivot{0, 0, 0};
    float m_fRadius = 0.0f;
    float m_fRadiusY = 0.0f;
    float m_fSpeed = 0.0f; // linear speed, as read
    float m_fRadianSpeedA = 0.0f;
    float m_fAngleA = 0.0f, m_fAngleB = 0.0f, m_fAngleC = 0.0f;
    float m_fRadianSpeedB = 0.0f, m_fRadianSpeedC = 0.0f;
    float m_fAngleD = 0.0f, m_fAngleE = 0.0f;
    float m_fRadianSpeedD = 0.0f, m_fRadianSpeedE = 0.0f;
    CR4SndObj* m_pSnd = nullptr;
    float m_fCallTimer = 0.0f;
};
