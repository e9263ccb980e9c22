/*
 * Fills a light record with point-light defaults or from a file, and copies the transform's
 * position into it, at once in SetPosition and again on each Tick.
 */
#include "R4Base/camera/CR4Light.h"

#include "R4Base/files/File.h"


__LightRecord CR4Light::DefaultRecord()
{
    __LightRecord r{};
    r.Light.type = wf::gfx::LightType::Point;
    r.Light.diffuse = {};
    r.Light.direction = {};
    return r;
}

CR4Light::CR4Light() : m_Data(DefaultRecord()) { m_dwType |= OBJ_LIGHT; }

void CR4Light::Release()
{
    m_Data = DefaultRecord();
    CR4Transform::Release();
}

bool CR4Light::Load(File& file)
{
    CR4Transform::Load(file);
    std::int64_t read = 0;
    file.Read(&m_Data, sizeof m_Data, &read);
    return read == std::int64_t(sizeof m_Data);
}

void CR4Light::SetPosition(float x, float y, float z)
{
    CR4Transform::SetPosition(x, y, z);
    m_Data.Light.position = {x, y, z};
}

void CR4Light::Tick(float frame)
{
    CR4Transform::Tick(frame);
    // Picks up any change to m_vPos that did not go through SetPosition.
    m_Data.Light.position = {m_vPos.x, m_vPos.y, m_vPos.z};
}
