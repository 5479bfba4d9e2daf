#pragma once
// A GObject reference owned as a unique_ptr: unreferenced when it goes.

#include <glib-object.h>

#include <memory>

namespace zv {

template <typename T>
struct GObjectDeleter {
    void operator()(T* object) const { g_object_unref(object); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectDeleter<T>>;

}  // namespace zv
