/*
 * Sorts field kinds into groups by enum position, and finds fields, operations and types by a
 * linear scan in which the first match wins and an unknown name gives nullptr.
 */
#include "reflect.hpp"

namespace ss {

// Needs the reference kinds to stay first in the enum, ending at Behaviour.
bool IsReference(FieldKind k) { return k <= FieldKind::Behaviour; }
bool IsReferenceList(FieldKind k) {
  return k >= FieldKind::ElementList && k <= FieldKind::AnimatorList;
}
bool IsCodeOnly(FieldKind k) { return k >= FieldKind::CodeVec3; }

const FieldDesc* TypeInfo::Field(std::string_view n) const {
  for (const auto& f : fields)
    if (n == f.name) return &f;
  return nullptr;
}
const OpDesc* TypeInfo::Op(std::string_view n) const {
  for (const auto& o : ops)
    if (n == o.name) return &o;
  return nullptr;
}
const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  for (const auto* t : types_)
    if (name == t->name) return t;
  return nullptr;
}

}  // namespace ss
