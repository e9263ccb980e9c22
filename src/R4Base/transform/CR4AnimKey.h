#pragma once
// One key track: equally spaced vector or quaternion keys at a rate in keys per second. Key i lies at
// frame i × 30 / rate. The array holds one extra key after the last, a copy of it, so that
// interpolating from the last key never reads past the array.
//
// Record: int32 n; when n > 0: int32 type (0 vector, 1 quaternion), float32 rate, n keys of 12 or 16
// bytes. A track whose rate is not above 0 is skipped and stays empty; an unknown type refuses the
// file (its keys cannot be measured).
#include "R4Base/base/CR4Base.h"
#include "R4Base/math/__Quaternion.h"
#include "R4Base/math/__Vector3.h"

#include <vector>

class File;

class CR4AnimKey : public CR4Base {
public:
    enum KeyType : int { KEY_VECTOR3 = 0, KEY_QUATERNION = 1 };

    CR4AnimKey() = default;
    ~CR4AnimKey() override = default;

    void Release() override;
    // count + 1 zeroed keys; nothing when count < 1, the type is unknown or the rate is not above 0.
    void Alloc(int count, float rate, int type);
    bool Load(File& file);
    void Duplicate(const CR4AnimKey& source);

    // True when the output was written: the track holds keys of the operation's type and the frame
    // lies on it (-spacing < frame < (count + 1) × spacing).
    bool EvaluateVector(float frame, __Vector3& out) const;
    bool EvaluateQuaternion(float frame, __Quaternion& out) const;

    int Type() const { return m_eType; }
    int Count() const { return m_nCount; }
    float Rate() const { return m_fRate; }
    // Frames the track spans: count × 30 / rate (0 when empty).
    float SpanFrames() const;
    const __Vector3* VectorKeys() const { return m_vectors.data(); }
    const __Quaternion* QuaternionKeys() const { return m_quaternions.data(); }

private:
    // The key index and the fraction toward the next key for a frame; false off the track.
    bool Locate(float frame, int& index, float& t) const;

    int m_eType = KEY_VECTOR3;
    int m_nCount = 0;
    float m_fRate = 30.0f;
    std::vector<__Vector3> m_vectors;
    std::vector<__Quaternion> m_quaternions;
};
