#include "server/shape_object_map.h"

#include <unordered_map>

namespace vellum::server {

namespace {

// Objects are used only on the thread that made them.
std::unordered_map<const vl_Shape*, IDispatch*>& live_objects()
{
    thread_local std::unordered_map<const vl_Shape*, IDispatch*> objects;
    return objects;
}

} // namespace

IDispatch* live_shape_object(const vl_Shape* shape) noexcept
{
    const auto& objects = live_objects();
    const auto found = objects.find(shape);
    return found == objects.end() ? nullptr : found->second;
}

void add_shape_object(const vl_Shape* shape, IDispatch* object) { live_objects().emplace(shape, object); }

void remove_shape_object(const vl_Shape* shape) noexcept { live_objects().erase(shape); }

} // namespace vellum::server
