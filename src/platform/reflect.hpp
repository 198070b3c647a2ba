// Behaviour types describe themselves once: their fields (bound from the scene, checked at load,
// listed in dumps) and their public operations (bound to scene controls). The loader, the
// script runner and the dump are generic over these tables.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "components.hpp"
#include "math.hpp"

namespace ss {

class Behaviour;
class Element;
struct Curve;

enum class FieldKind : uint8_t {
  // references, bound by element name
  Element,
  Point,
  Image,
  Caption,
  Button,
  Slider,
  Toggle,
  Animator,
  Sound,
  Behaviour,
  // lists of references, given in the scene
  ElementList,
  PointList,
  ImageList,
  CaptionList,
  AnimatorList,
  // values
  Float,
  Bool,
  Int,
  Color,
  Vec3,
  String,
  Curve,
  ColorList,
  Vec3List,
  IntList,
  // filled by code only; listed in dumps, never bound
  CodeVec3,
  CodeColor,
  CodeBool,
  CodeFloat,
  CodeInt
};

bool IsReference(FieldKind k);
bool IsReferenceList(FieldKind k);
bool IsCodeOnly(FieldKind k);

// Components an Element field's element must carry.
enum : uint8_t {
  kNeedsImage = 1,
  kNeedsCaption = 2,
  kNeedsAnimator = 4,
  kNeedsButton = 8,
  kNeedsToggle = 16
};

struct FieldDesc {
  const char* name;
  FieldKind kind;
  void* (*access)(Behaviour&);  // the member, typed by `kind`
  bool optional = false;        // a reference the scene may leave unset
  int minCount = 0;             // lists: the fewest entries the story needs
  // FieldKind::Behaviour: stores the element's behaviour if it has the right type.
  bool (*assignBehaviour)(void* member, Behaviour* candidate) = nullptr;
  uint8_t needs = 0;  // kNeeds* bits
  int group = 0;      // a screen group; 0: always bound
  // Element fields and lists: the children code reaches by index, checked at load (a screen
  // that reaches for a child the scene left out would crash). Space-separated paths of child
  // indices from the field's element (from each element, for a list), "*" for every child:
  // "0 1/0 */0". A path may end in ":caption" or ":animator" (the child carries one) or in
  // "~animator" (the child or one below it carries one).
  const char* children = nullptr;
  // Float: the values the scene may give; others load but are wrong (a pace of zero freezes).
  float minValue = -3.4e38f, maxValue = 3.4e38f;
};

struct OpDesc {
  const char* name;
  OpArg::Kind arg;
  void (*run)(Behaviour&, const OpArg&);
};

struct TypeInfo {
  const char* name;
  Behaviour* (*create)();
  std::vector<FieldDesc> fields;
  std::vector<OpDesc> ops;
  const FieldDesc* Field(std::string_view n) const;
  const OpDesc* Op(std::string_view n) const;
};

class TypeRegistry {
 public:
  void Add(const TypeInfo& t) { types_.push_back(&t); }
  const TypeInfo* Find(std::string_view name) const;
  const std::vector<const TypeInfo*>& All() const { return types_; }

 private:
  std::vector<const TypeInfo*> types_;
};

}  // namespace ss

// Helpers for writing a type's tables: SS_FIELD(GameManager, StartBtn, Element).
#define SS_FIELD(Type, member, kind)                                               \
  ::ss::FieldDesc {                                                                \
#member, ::ss::FieldKind::kind,                                                \
        [](::ss::Behaviour & b) -> void* { return &static_cast<Type&>(b).member; } \
  }
#define SS_FIELD_OPT(Type, member, kind)                                                 \
  ::ss::FieldDesc {                                                                      \
#member, ::ss::FieldKind::kind,                                                      \
        [](::ss::Behaviour & b) -> void* { return &static_cast<Type&>(b).member; }, true \
  }
#define SS_FIELD_MIN(Type, member, kind, n)                                                  \
  ::ss::FieldDesc {                                                                          \
#member, ::ss::FieldKind::kind,                                                          \
        [](::ss::Behaviour & b) -> void* { return &static_cast<Type&>(b).member; }, false, n \
  }
#define SS_FIELD_BEHAVIOUR(Type, member, BType)                                              \
  ::ss::FieldDesc {                                                                          \
#member, ::ss::FieldKind::Behaviour,                                                       \
        [](::ss::Behaviour& b) -> void* { return &static_cast<Type&>(b).member; }, false, 0,   \
        [](void* m, ::ss::Behaviour* c) -> bool {                                              \
          auto* t = dynamic_cast<BType*>(c);                                                   \
          *static_cast<BType**>(m) = t;                                                        \
          return t != nullptr;                                                                 \
        } \
  }
#define SS_OP(Type, method)                                                             \
  ::ss::OpDesc {                                                                        \
#method, ::ss::OpArg::Kind::None,                                                   \
        [](::ss::Behaviour & b, const ::ss::OpArg&) { static_cast<Type&>(b).method(); } \
  }
#define SS_OP_INT(Type, method)                                                              \
  ::ss::OpDesc {                                                                             \
#method, ::ss::OpArg::Kind::Int,                                                         \
        [](::ss::Behaviour & b, const ::ss::OpArg& a) { static_cast<Type&>(b).method(a.i); } \
  }
#define SS_OP_BOOL(Type, method)                                                             \
  ::ss::OpDesc {                                                                             \
#method, ::ss::OpArg::Kind::Bool,                                                        \
        [](::ss::Behaviour & b, const ::ss::OpArg& a) { static_cast<Type&>(b).method(a.b); } \
  }
#define SS_OP_FLOAT(Type, method)                                                            \
  ::ss::OpDesc {                                                                             \
#method, ::ss::OpArg::Kind::Float,                                                       \
        [](::ss::Behaviour & b, const ::ss::OpArg& a) { static_cast<Type&>(b).method(a.f); } \
  }
