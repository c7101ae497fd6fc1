/*
 * Keeps objects behind 16-bit handles, in one table for each type, which owns them. The handle 0
 * means that none was free, and a reference from ObjectOf lasts only until its object is removed.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "platform/kit/core/status.h"
#include "platform/windows/handle_table.h"

namespace kit {

/// Each kind of object has its own handles.
template <typename T>
win::HandleTable<T>& TableOf() {
    static win::HandleTable<T> table;
    return table;
}

template <typename T>
uint16_t NewHandle(T object) {
    const uint16_t handle = TableOf<T>().Add(std::make_unique<T>(std::move(object)));
    if (handle == 0) throw Error(kNoMemory, "no handle is free");
    return handle;
}

template <typename T>
T& ObjectOf(uint16_t handle) {
    T* object = TableOf<T>().Find(handle);
    if (object == nullptr) throw Error(kBadHandle);
    return *object;
}

}  // namespace kit
