/*
 * Holds one animation track and samples it at a given frame. Load and Duplicate size the arrays
 * through Alloc, fill n keys and repeat the last one at index n. The Evaluate methods get a key
 * index and a fraction from Locate and blend that key with its successor. Only the array that
 * matches m_eType is filled, and a count of 0 marks an empty track.
 */
#include "R4Base/transform/CR4AnimKey.h"

#include "R4Base/files/File.h"
#include "R4Base/math/R4Math.h"
#include "R4Base/mesh/LoadChecks.h"

namespace {
constexpr const char* kClass = "CR4AnimKey";
} // namespace

void CR4AnimKey::Release()
{
    m_nCount = 0;
    m_fRate = 30.0f;
    m_vectors = {};
    m_quaternions = {};
    CR4Base::Release();
}

void CR4AnimKey::Alloc(int count, float rate, int type)
{
    // The negated comparison turns down a NaN rate as well. SpanFrames and Locate divide by the
    // rate and rely on this check.
    if (count < 1 || (type != KEY_VECTOR3 && type != KEY_QUATERNION) || !(rate > 0.0f))
        return;
    m_vectors = {};
    m_quaternions = {};
    m_eType = type;
    m_fRate = rate;
    m_nCount = count;
    // The cast comes before the + 1, so that the largest int count does not overflow.
    if (type == KEY_VECTOR3)
        m_vectors.assign(static_cast<std::size_t>(count) + 1, __Vector3{});
    else
        m_quaternions.assign(static_cast<std::size_t>(count) + 1, __Quaternion{});
}

bool CR4AnimKey::Load(File& file)
{
    if (m_nCount > 0)
        Release();
    const std::int32_t n = loadcheck::ReadInt32(file, kClass);
    // An empty track is stored as its count alone. Reading a type or rate here would eat into
    // whatever follows the record.
    if (n <= 0)
        return true;
    const std::int32_t type = loadcheck::ReadInt32(file, kClass);
    float rate = 0.0f;
    loadcheck::ReadExact(file, &rate, sizeof rate, kClass);
    if (type != KEY_VECTOR3 && type != KEY_QUATERNION)
        loadcheck::Refuse(file, kClass, "unknown key type " + std::to_string(type));
    const std::int64_t keySize = type == KEY_VECTOR3 ? 12 : 16;
    loadcheck::CheckFits(file, n, keySize, kClass);
    if (!(rate > 0.0f)) {
        file.Seek(n * keySize, FILE_CURRENT_ORIGIN); // no array for such a track: its keys are passed over
        return true;
    }
    Alloc(n, rate, type);
    if (type == KEY_VECTOR3) {
        loadcheck::ReadArray(file, m_vectors.data(), n, kClass);
        m_vectors[n] = m_vectors[n - 1];
    } else {
        loadcheck::ReadArray(file, m_quaternions.data(), n, kClass);
        m_quaternions[n] = m_quaternions[n - 1];
    }
    return true;
}

void CR4AnimKey::Duplicate(const CR4AnimKey& source)
{
    if (m_nCount > 0)
        Release();
    if (source.m_nCount < 1)
        return;
    Alloc(source.m_nCount, source.m_fRate, source.m_eType);
    if (m_nCount != source.m_nCount)
        return;
    // The source's keys up to n - 1, then the copy of the last, as Load makes it.
    if (m_eType == KEY_VECTOR3) {
        std::copy(source.m_vectors.begin(), source.m_vectors.begin() + m_nCount, m_vectors.begin());
        m_vectors[m_nCount] = m_vectors[m_nCount - 1];
    } else {
        std::copy(source.m_quaternions.begin(), source.m_quaternions.begin() + m_nCount, m_quaternions.begin());
        m_quaternions[m_nCount] = m_quaternions[m_nCount - 1];
    }
}

float CR4AnimKey::SpanFrames() const
{
    // Four keys at 15 per second span 4 * 30 / 15 = 8 frames. The last key's own interval counts,
    // although the value merely holds there.
    return m_nCount > 0 ? static_cast<float>(m_nCount) * 30.0f / m_fRate : 0.0f;
}

bool CR4AnimKey::Locate(float frame, int& index, float& t) const
{
    const float position = m_fRate / 30.0f * frame;
    // Checked as a float first: a frame off the track (or NaN) must not reach the integer
    // conversion. Truncation toward zero keeps (-1, 0) at key 0.
    if (!(position > -1.0f && position < static_cast<float>(m_nCount) + 1.0f))
        return false;
    index = static_cast<int>(position);
    // From position n up to n + 1 the index would be that of the extra key, whose successor lies
    // outside the array. Staying on the last key with a fraction of 0 gives the same value.
    if (index == m_nCount) {
        index = m_nCount - 1;
        t = 0.0f;
        return true;
    }
    const float spacing = 30.0f / m_fRate;
    // At 15 keys per second the spacing is 2 frames: frame 3 has position 1.5, so index 1 and t =
    // (3 - 2) / 2 = 0.5. A frame just below 0 gives index 0 and a negative t, which extends the
    // first segment backwards.
    t = (frame - static_cast<float>(index) * spacing) / spacing;
    return true;
}

bool CR4AnimKey::EvaluateVector(float frame, __Vector3& out) const
{
    int i;
    float t;
    if (m_eType != KEY_VECTOR3 || m_nCount <= 0 || !Locate(frame, i, t))
        return false;
    // A fraction of 0 returns the stored key without any arithmetic on it.
    out = t == 0.0f ? m_vectors[i] : m_vectors[i] * (1.0f - t) + m_vectors[i + 1] * t;
    return true;
}

bool CR4AnimKey::EvaluateQuaternion(float frame, __Quaternion& out) const
{
    int i;
    float t;
    if (m_eType != KEY_QUATERNION || m_nCount <= 0 || !Locate(frame, i, t))
        return false;
    if (t == 0.0f)
        out = m_quaternions[i];
    else
        QuaternionSlerp(&out, &m_quaternions[i], &m_quaternions[i + 1], t);
    return true;
}
