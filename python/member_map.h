#pragma once

// What an object's type information says of its members, looked up by name
// without regard to case: the names dir() lists, and whether a name is a
// method, a property and how it is put, so that an attribute read knows
// whether to call or to get.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vellum/com/com_ptr.h"

namespace vellum::python {

struct Member {
    DISPID dispid = DISPID_UNKNOWN;
    // As the type information or the caller spells it.
    std::string name;
    bool method = false;
    bool get = false;
    bool put = false;
    bool putref = false;
    // A property get that takes arguments, such as Item(Index), is called.
    bool get_takes_arguments = false;
    // Left out of dir(), though it can be called (_NewEnum).
    bool restricted = false;

    bool is_called() const noexcept { return method || get_takes_arguments; }
};

class MemberMap {
public:
    // The members of object's type information, shared by every object of
    // the type; null when the object gives none.
    static std::shared_ptr<const MemberMap> of(IDispatch* object);
    // A map for an object without type information, filled by ask().
    MemberMap() = default;

    const Member* find(std::string_view lowered_name) const;
    // The member that GetIDsOfNames names, kept for the next time: all
    // kinds possible, since nothing says which it is. Null when the object
    // does not know the name.
    const Member* ask(IDispatch* object, std::string_view name, std::string_view lowered_name);

    // The type's name (vl_Picture), empty without type information.
    const std::string& type_name() const noexcept { return type_name_; }
    // The members' names, restricted ones left out.
    std::vector<std::string> names() const;

private:
    std::unordered_map<std::string, Member> members_;
    std::string type_name_;
};

// name with ASCII letters in lower case, as automation compares names.
std::string lowered(std::string_view name);

} // namespace vellum::python
