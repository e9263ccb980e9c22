/*
 * Loads and copies one mesh of an effect object with its material and texture sequence, and picks
 * the texture for the current time. Meshes and textures come from shared managers by file name, so
 * the part gives back what it holds before it takes others. Names in the record are resolved
 * against the owner's file name, which needs pRefShape set before Load.
 */
#include "R4Base/fx/CR4FXSPart.h"

#include "R4Base/fx/CR4FXPMesh.h"
#include "R4Base/fx/CR4FXShape.h"
#include "R4Base/fx/FXFileIO.h"
#include "R4Base/fx/FXMath.h"
#include "R4Base/resource/CR4Mng.h"
#include "R4Base/texture/CR4Texture.h"

#include <fmt/format.h>

namespace {
constexpr const char* kClass = "CR4FXSPart";

// The folder part of a name (up to and with its last separator), without a drive.
std::string FolderOf(const std::string& name)
{
    const std::size_t slash = name.find_last_of("\\/");
    std::string folder = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
    if (folder.size() >= 2 && folder[1] == ':')
        folder.erase(0, 2);
    return folder;
}

std::string LastComponent(const std::string& name)
{
    const std::size_t slash = name.find_last_of("\\/:");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string ReadName(File& file)
{
    const auto length = fxio::Read<std::int32_t>(file, kClass);
    if (length > CR4FXSPart::MaxNameLength)
        loadcheck::Refuse(file, kClass, fmt::format("name length {} too long", length));
    if (length <= 0)
        return {};
    std::string name(static_cast<std::size_t>(length), '\0');
    loadcheck::ReadExact(file, name.data(), length, kClass);
    name.resize(name.find('\0') == std::string::npos ? name.size() : name.find('\0'));
    return name;
}
} // namespace

// The vector holds plain pointers, which it would drop without giving them back to the manager.
CR4FXSPart::~CR4FXSPart() { GiveTexturesBack(); }

void CR4FXSPart::GiveTexturesBack()
{
    for (CR4Texture*& t : Textures)
        CR4Mng<CR4Texture>::Instance().Delete(&t);
    Textures.clear();
}

void CR4FXSPart::Release()
{
    vPivot = {0, 0, 0};
    mtxWorld = __Matrix44::Identity();
    fTexIndex = 0.0f;
    bOutOfCameraRange = 1;
    fTexFPS = 10.0f;
    GiveTexturesBack();
    MeshInstance.Release();
    CR4BaseFileAccess::Release();
}

std::string CR4FXSPart::FullName(const std::string& name) const
{
    if (name.empty())
        return {};
    return FolderOf(pRefShape ? pRefShape->FileName() : std::string()) + LastComponent(name);
}

void CR4FXSPart::ResizeTextures(int count)
{
    if (count < 1)
        return;
    GiveTexturesBack();
    Textures.assign(static_cast<std::size_t>(count), nullptr);
}

bool CR4FXSPart::Load(File& file)
{
    vPivot = fxio::Read<__Vector3>(file, kClass);
    const std::string meshName = FullName(ReadName(file));
    CR4FXPMesh* held = MeshInstance.Mesh();
    // On a reload a mesh from the same file is kept; otherwise the old one goes first, and an
    // empty name leaves the part without a mesh.
    if (!(held && held->FileName() == meshName)) {
        MeshInstance.Release();
        if (!meshName.empty())
            MeshInstance.Create(CR4Mng<CR4FXPMesh>::Instance().Get(meshName));
    }
    // Read as raw bytes, so the memory layout of __Material is part of the file format.
    loadcheck::ReadExact(file, &Mtl, sizeof Mtl, kClass);
    const auto count = fxio::Read<std::int32_t>(file, kClass);
    // Every texture entry takes at least its length field.
    if (count > MaxTextures)
        loadcheck::Refuse(file, kClass, fmt::format("texture count {} too large", count));
    loadcheck::CheckFits(file, count, 4, kClass);
    fTexFPS = fxio::Read<float>(file, kClass);
    // Needed although ResizeTextures gives them back too: with a count of 0 that call returns
    // early and the old textures would stay.
    GiveTexturesBack();
    ResizeTextures(count);
    for (int i = 0; i < count; ++i) {
        const std::string name = ReadName(file);
        // An unnamed slot stays null but keeps its place, so the textures after it keep their
        // frame index.
        if (!name.empty())
            Textures[static_cast<std::size_t>(i)] = CR4Mng<CR4Texture>::Instance().Get(FullName(name));
    }
    return true;
}

void CR4FXSPart::CopyFrom(const CR4FXSPart& source)
{
    vPivot = source.vPivot;
    if (const CR4FXPMesh* mesh = source.MeshInstance.Mesh())
        MeshInstance.CreateByName(mesh->FileName());
    else
        MeshInstance.Release();
    Mtl = source.Mtl;
    fTexFPS = source.fTexFPS;
    GiveTexturesBack();
    Textures.assign(source.Textures.size(), nullptr);
    for (std::size_t i = 0; i < source.Textures.size(); ++i)
        if (source.Textures[i])
            Textures[i] = CR4Mng<CR4Texture>::Instance().Get(source.Textures[i]->FileName());
}

CR4Texture* CR4FXSPart::CurrentTexture(bool& valid) const
{
    const int count = static_cast<int>(Textures.size());
    int index = fxmath::Trunc(fTexIndex);
    // With 4 textures a time of 9.6 gives index 9, which wraps to 1; without the loop flag 9 is
    // out of range. The count test keeps an empty list from dividing by zero.
    if (bTexLoop && count > 0)
        index %= count;
    valid = index >= 0 && index < count;
    return valid ? Textures[static_cast<std::size_t>(index)] : nullptr;
}
