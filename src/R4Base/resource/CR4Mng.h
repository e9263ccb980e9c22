#pragma once
// One manager per shared resource class: maps the lower-case file name of each loaded object to
// the object and counts its users. Users take objects with Get (or register objects made in code
// with Add) and give them back with Delete; the last Delete deletes the object.
//
// Contracts:
// - The manager owns every registered object and deletes it through its virtual destructor.
// - DeleteAll deletes everything whatever the counts. Pointers that users still hold dangle; Delete
//   recognises such a pointer and never reads the freed object (it leaves the holder as it is, as for
//   any pointer the manager does not know).
// - Main thread only; no locks.
//
// T derives from CR4BaseFileAccess and has a default constructor.
#include "R4Base/base/CR4BaseFileAccess.h"
#include "R4Base/resource/CR4MngLog.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

template <typename T>
class CR4Mng {
public:
    CR4Mng() = default;
    ~CR4Mng() { DeleteAll(); }
    CR4Mng(const CR4Mng&) = delete;
    CR4Mng& operator=(const CR4Mng&) = delete;

    // The process-wide manager of T. It is emptied at program exit but never destroyed, so that an
    // object destroyed after it (a global holding a resource) can still give its resource back.
    static CR4Mng& Instance()
    {
        static CR4Mng* instance = [] {
            auto* m = new CR4Mng();
            std::atexit(&EmptyAtExit);
            return m;
        }();
        return *instance;
    }

    // The object loaded from name, loading it on first use; null for an empty name or a file that
    // does not load (nothing is kept of a failed name). lod goes into a new object's level-of-detail
    // field before it loads; an object already loaded is returned unchanged.
    T* Get(const std::string& name, int lod = 0)
    {
        if (name.empty())
            return nullptr;
        const std::string key = r4mng::KeyOf(name);
        if (auto it = m_names.find(key); it != m_names.end()) {
            ++m_counts[it->second];
            return it->second;
        }
        T* object = new T();
        object->SetLOD(lod);
        if (!object->LoadFromFile(key)) {
            delete object;
            return nullptr;
        }
        if (Add(object) >= 0)
            return object;
        // Loading may give a different file name than the key (a name that began with the base
        // path): the object already registered under it is shared instead.
        auto it = m_names.find(object->FileName());
        delete object;
        if (it == m_names.end())
            return nullptr;
        ++m_counts[it->second];
        return it->second;
    }

    // Registers an object under its file name with count 1. The result is the number of registered
    // names minus 1, or -1 when refused (logged; the caller keeps the object).
    int Add(T* object)
    {
        if (!object) {
            r4mng::LogNullObject();
            return -1;
        }
        if (object->FileName().empty()) {
            r4mng::LogNullFileName();
            return -1;
        }
        if (m_counts.count(object)) {
            r4mng::LogDuplicatedPointer();
            return -1;
        }
        if (m_names.count(object->FileName())) {
            r4mng::LogDuplicatedFileName();
            return -1;
        }
        m_counts[object] = 1;
        m_names[object->FileName()] = object;
        m_retired.erase(object); // the address was reused by a new object
        return static_cast<int>(m_names.size()) - 1;
    }

    // Gives back the reference *holder holds and clears *holder. A pointer the manager does not
    // know by name is left as it is; an object that carries a registered name without being the
    // registered object only has its holder cleared.
    void Delete(T** holder)
    {
        if (!holder || !*holder)
            return;
        T* object = *holder;
        if (m_retired.count(object))
            return; // freed by DeleteAll: must not be read
        auto count = m_counts.find(object);
        if (count == m_counts.end()) {
            if (m_names.count(object->FileName()))
                *holder = nullptr;
            return;
        }
        auto name = m_names.find(object->FileName());
        if (name == m_names.end() || name->second != object)
            return; // renamed after registration: not known by its name any more
        if (--count->second <= 0) {
            m_names.erase(name);
            m_counts.erase(count);
            delete object;
        }
        *holder = nullptr;
    }

    // Deletes every object in ascending name order, whatever its count, and empties the manager.
    void DeleteAll()
    {
        for (auto& [name, object] : m_names) {
            m_retired.insert(object);
            delete object;
        }
        m_names.clear();
        m_counts.clear();
    }

    // The object registered under exactly this (lower-case) name, or null; its count is unchanged.
    T* Find(const std::string& name) const
    {
        auto it = m_names.find(name);
        return it == m_names.end() ? nullptr : it->second;
    }

    // The count of a registered object, 0 for any other pointer.
    std::int32_t RefCount(const T* object) const
    {
        auto it = m_counts.find(const_cast<T*>(object));
        return it == m_counts.end() ? 0 : it->second;
    }
    std::size_t Size() const { return m_names.size(); }

private:
    static void EmptyAtExit() { Instance().DeleteAll(); }

    std::map<std::string, T*> m_names;
    std::map<T*, std::int32_t> m_counts;
    // Addresses DeleteAll freed, so that a user's stale pointer is recognised without reading it.
    std::set<const T*> m_retired;
};
