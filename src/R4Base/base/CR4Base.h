#pragma once
#include <cstdint>
#include <string>

// Kind bits: each class in a chain ORs in its own bit, so an object carries the bits of all its classes.
enum : std::uint32_t {
    OBJ_BASE = 0x1,
    OBJ_BASE_FILEACCESS = 0x2,
};

// Root of every engine object: kind bits and a name.
class CR4Base {
public:
    CR4Base() = default;
    virtual ~CR4Base() = default;

    virtual void Release() { m_szName.clear(); }

    std::uint32_t Type() const { return m_dwType; }
    bool IsKindOf(std::uint32_t bits) const { return (m_dwType & bits) == bits; }
    const std::string& Name() const { return m_szName; }
    void SetName(const std::string& name) { m_szName = name; }

protected:
    std::uint32_t m_dwType = OBJ_BASE;
    std::string m_szName;
};
