#pragma once
// A type's name as written in code, without its namespaces ("PlayerMan"), for names a
// person reads (nodes, log lines); the compiler's own name when it cannot be read back.
#include <string>
#include <typeinfo>

namespace engine {

std::string ReadableTypeName(const std::type_info& type);

}  // namespace engine
