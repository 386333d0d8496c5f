// Named variables: a report's own variables under the names its layout gives them, for the
// report's resolve(). A report lists them in a table and looks a name up in it:
//
//   VarRef MyReport::resolve(std::string_view name) {
//     if (VarRef r = find_named_var(name, {{"RPTTITLE", text_var(RPTTITLE)},
//                                          {"LOC:COUNT", VarRef::Long(&COUNT)}});
//         r.valid())
//       return r;
//     return letterhead_.resolve(name);
//   }
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "runtime/base/value.h"
#include "runtime/text/str.h"

namespace tdx::reports {

struct NamedVar {
  std::string_view name;
  VarRef ref;
};

// A fixed-width text (Str<N>) as a text variable of its width.
template <typename Text>
VarRef text_var(Text& v) {
  return VarRef::String(v.data(), static_cast<uint32_t>(v.size()));
}

// The variable called `name` (letter case ignored); an invalid VarRef when none is.
inline VarRef find_named_var(std::string_view name, std::initializer_list<NamedVar> vars) {
  for (const NamedVar& v : vars)
    if (equals_nocase(name, v.name)) return v.ref;
  return VarRef();
}

}  // namespace tdx::reports
