#pragma once
// Inside the XML layer: tests on pugixml handles that need no call into the library.
// The layer passes every node of a large document on a walk or a save, and these tests run
// once or more per node.

#include <pugixml.hpp>

#include <bit>
#include <type_traits>

namespace shell::xml_tree {

// pugixml's handles are one pointer to the node or attribute, null for none.
static_assert(sizeof(pugi::xml_node) == sizeof(const void*) && std::is_trivially_copyable_v<pugi::xml_node>);
static_assert(sizeof(pugi::xml_attribute) == sizeof(const void*) &&
              std::is_trivially_copyable_v<pugi::xml_attribute>);

inline bool Exists(pugi::xml_node n)
{
    return std::bit_cast<const void*>(n) != nullptr;
}

inline bool Exists(pugi::xml_attribute a)
{
    return std::bit_cast<const void*>(a) != nullptr;
}

inline bool Same(pugi::xml_node a, pugi::xml_node b)
{
    return std::bit_cast<const void*>(a) == std::bit_cast<const void*>(b);
}

} // namespace shell::xml_tree
