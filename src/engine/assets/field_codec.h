/*
 * Turns JSON into typed C++ fields and copies such fields between object trees, with the code for
 * each type chosen at compile time. ReadField and CopyField lead to a FieldCodec specialisation;
 * lists, maps and described records call the codecs of their parts in turn. A failed read reports
 * to the LoadContext, under the path kept by FieldScope, and passes false up to the caller.
 * References are not resolved while reading: their codecs store null and defer a write to the
 * field's address, so the field must stay in place until the fixups have been applied. Copying
 * maps references through a CloneMap, which must hold the clones by then.
 */
#pragma once
// How each kind of field is read from data and copied when an object tree is
// cloned. Plain values copy as they are; references to objects or components
// inside the cloned tree are remapped to the clones, references outside it are
// kept.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/load_context.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace fw {

// Original -> clone, filled while an object tree is copied.
struct CloneMap {
  // A clone must be entered here before references to its original are copied; otherwise they are
  // kept or become null as Map decides.
  std::unordered_map<const GameObject*, GameObject*> objects;
  std::unordered_map<const Component*, Component*> components;
  // Roots of subtrees left out of the copy: what is in them maps to null.
  std::vector<const GameObject*> leftOut;
  // A world whose objects outside the copied tree map to null: a copy of a
  // prepared template must not point into the library's own world, which
  // drops prototypes it no longer keeps.
  const World* nullWorld = nullptr;

  // An entry wins over leftOut and nullWorld. Without one, an object in a left-out subtree or in
  // nullWorld gives null, and another one gives itself.
  GameObject* Map(GameObject* o) const {
    auto it = objects.find(o);
    if (it != objects.end()) return it->second;
    return o && (InLeftOut(*o) || InNullWorld(*o)) ? nullptr : o;
  }
  // Follows the same order as the overload for objects and judges a component without a clone by
  // the object it sits on.
  Component* Map(Component* c) const {
    auto it = components.find(c);
    if (it != components.end()) return it->second;
    return c && (InLeftOut(c->gameObject()) || InNullWorld(c->gameObject())) ? nullptr : c;
  }

 private:
  // With nullWorld unset this is false for every object, so references out of the tree are kept.
  bool InNullWorld(const GameObject& o) const { return nullWorld && &o.world() == nullWorld; }
  // Climbs from the object itself through its parents, so a root counts as part of its own
  // subtree. With root A and the chain A > B > C, a query for C compares C, B and then A, and
  // answers true.
  bool InLeftOut(const GameObject& o) const {
    if (leftOut.empty()) return false;
    for (const Transform* t = &o.transform(); t; t = t->parent())
      for (const GameObject* root : leftOut)
        if (&t->gameObject() == root) return true;
    return false;
  }
};

// Names for enum fields; specialise with a list of {name, value} pairs.
template <typename E>
struct EnumNames {
  // An enum without a specialisation gets this empty list: its codec then refuses strings and
  // takes numbers only.
  static constexpr std::array<std::pair<std::string_view, E>, 0> values{};
};

// The second parameter serves the enable_if_t specialisations: a condition that fails takes the
// specialisation out of the choice instead of breaking the build. The primary template stays
// undefined, so a field of an unsupported type does not compile.
template <typename T, typename = void>
struct FieldCodec;  // specialised below

// Records (plain structs of fields) describe themselves:
//   static void Describe(RecordFields<T>& f) { f.Field("time", &T::time); }
template <typename T>
class RecordFields;

// Holds when T has a static Describe that accepts a RecordFields<T>&; this is what selects the
// record codec at the end of the header.
template <typename T>
concept Describable = requires(RecordFields<T>& f) { T::Describe(f); };

// False means that an error was reported. Do not rely on `out` being unchanged then: a vec3 whose
// second number is bad has already taken the first.
template <typename T>
bool ReadField(const Json& j, T& out, LoadContext& ctx) {
  return FieldCodec<T>::Read(j, out, ctx);
}
template <typename T>
void CopyField(const T& src, T& dst, const CloneMap& map) {
  FieldCodec<T>::Copy(src, dst, map);
}

namespace detail {
inline std::string TypeOf(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    case Json::value_t::binary: return "binary data";
    case Json::value_t::discarded: return "nothing";
    // The number kinds of the library end up here: signed, unsigned and floating point.
    default: return "a number";
  }
}
// Base of the codecs whose values hold no references and so have no use for the clone map.
template <typename T>
struct PlainCopy {
  static void Copy(const T& src, T& dst, const CloneMap&) { dst = src; }
};
}  // namespace detail

// Booleans are strict: 0, 1 and "true" are refused, not converted.
template <>
struct FieldCodec<bool> : detail::PlainCopy<bool> {
  static bool Read(const Json& j, bool& out, LoadContext& ctx) {
    if (!j.is_boolean()) {
      ctx.Error("expected true or false, got " + detail::TypeOf(j));
      return false;
    }
    out = j.get<bool>();
    return true;
  }
};

// The standard library counts bool as integral, so it is excluded here and keeps its own strict
// codec.
template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
    : detail::PlainCopy<T> {
  // The range is checked before narrowing, so values do not wrap: 300 for a std::uint8_t is
  // reported and `out` keeps its old value.
  static bool Read(const Json& j, T& out, LoadContext& ctx) {
    if (j.is_number_integer()) {
      // Unsigned numbers are read apart because those above the std::int64_t maximum would not
      // survive being read as signed.
      if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
          ctx.Error("number " + std::to_string(v) + " is out of range");
          return false;
        }
        out = static_cast<T>(v);
        return true;
      }
      const auto v = j.get<std::int64_t>();
      // The upper limit is compared as unsigned, and only for v > 0. Cast to std::int64_t, the
      // maximum of std::uint64_t would become -1 and refuse valid numbers; a negative v cast to
      // unsigned would look huge.
      if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
          (v > 0 && static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))) {
        ctx.Error("number " + std::to_string(v) + " is out of range");
        return false;
      }
      out = static_cast<T>(v);
      return true;
    }
    if (j.is_number_float()) {
      const double d = j.get<double>();
      // Whole numbers written as floats are accepted: 3.0 reads as 3, while 2.5 is refused. The
      // bound lies just under 2^53, up to which a double holds whole numbers exactly, and it also
      // keeps infinity away from the cast.
      if (std::floor(d) == d && std::abs(d) < 9e15) {
        // Goes back through the integer branch so that the range of T is checked too: 300.0 for a
        // std::uint8_t fails just like 300.
        return Read(Json(static_cast<std::int64_t>(d)), out, ctx);
      }
      ctx.Error("expected a whole number, got " + j.dump());
      return false;
    }
    ctx.Error("expected a whole number, got " + detail::TypeOf(j));
    return false;
  }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> : detail::PlainCopy<T> {
  static bool Read(const Json& j, T& out, LoadContext& ctx) {
    if (!j.is_number()) {
      ctx.Error("expected a number, got " + detail::TypeOf(j));
      return false;
    }
    const double d = j.get<double>();
    // Tested as a double, before the cast: 1e39 is finite there but lies above the float maximum
    // of about 3.4e38, so it is refused for a float field.
    if (!std::isfinite(d) || (std::is_same_v<T, float> && std::abs(d) > std::numeric_limits<float>::max())) {
      ctx.Error("number is out of range");
      return false;
    }
    out = static_cast<T>(d);
    return true;
  }
};

template <>
struct FieldCodec<std::string> : detail::PlainCopy<std::string> {
  static bool Read(const Json& j, std::string& out, LoadContext& ctx) {
    if (!j.is_string()) {
      ctx.Error("expected a string, got " + detail::TypeOf(j));
      return false;
    }
    out = j.get<std::string>();
    return true;
  }
};

template <typename E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> : detail::PlainCopy<E> {
  // Strings must match a listed name exactly, case included. Other values go through the codec of
  // the underlying type, which checks them against that type's range and not against the list.
  static bool Read(const Json& j, E& out, LoadContext& ctx) {
    if (j.is_string()) {
      const auto name = j.get<std::string>();
      for (const auto& [n, v] : EnumNames<E>::values)
        if (n == name) {
          out = v;
          return true;
        }
      std::string known;
      for (const auto& [n, v] : EnumNames<E>::values) known += (known.empty() ? "" : ", ") + std::string(n);
      ctx.Error("unknown value \"" + name + "\"" + (known.empty() ? "" : " (known: " + known + ")"));
      return false;
    }
    using U = std::underlying_type_t<E>;
    U raw{};
    if (!FieldCodec<U>::Read(j, raw, ctx)) return false;
    out = static_cast<E>(raw);
    return true;
  }
};

namespace detail {
// Writes N consecutive floats from `out` on, which is why callers pass the address of a vector's
// first member. The length must match exactly, and the first bad element ends the read.
template <int N>
bool ReadFloats(const Json& j, float* out, LoadContext& ctx, const char* what) {
  if (!j.is_array() || j.size() != static_cast<size_t>(N)) {
    ctx.Error(std::string("expected ") + what + " (an array of " + std::to_string(N) + " numbers), got " +
              (j.is_array() ? "an array of " + std::to_string(j.size()) : TypeOf(j)));
    return false;
  }
  for (int i = 0; i < N; ++i) {
    // Puts the index into the error's path, for example "offset[1]" for the second number.
    FieldScope s(ctx, "[" + std::to_string(i) + "]");
    if (!FieldCodec<float>::Read(j[static_cast<size_t>(i)], out[i], ctx)) return false;
  }
  return true;
}
// Gives 0 to 15, or -1 for a character that is no hex digit; the caller must test for that before
// using the result.
inline int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace detail

template <>
struct FieldCodec<glm::vec2> : detail::PlainCopy<glm::vec2> {
  static bool Read(const Json& j, glm::vec2& out, LoadContext& ctx) {
    return detail::ReadFloats<2>(j, &out.x, ctx, "a 2D vector");
  }
};
template <>
struct FieldCodec<glm::vec3> : detail::PlainCopy<glm::vec3> {
  static bool Read(const Json& j, glm::vec3& out, LoadContext& ctx) {
    return detail::ReadFloats<3>(j, &out.x, ctx, "a 3D vector");
  }
};
// Colours are vec4 (r, g, b, a in 0..1): an array, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<glm::vec4> : detail::PlainCopy<glm::vec4> {
  static bool Read(const Json& j, glm::vec4& out, LoadContext& ctx) {
    if (j.is_string()) {
      const std::string s = j.get<std::string>();
      if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
        // Alpha starts at 1, so the six-digit form gives an opaque colour.
        float c[4] = {1, 1, 1, 1};
        bool good = true;
        // Each step takes two digits: for "#FF8800" i is 0, 2 and 4, giving 1, 136/255 (about
        // 0.533) and 0. The loop ends at i = 6 there and at i = 8 for nine characters, so s[i + 2]
        // and c[i / 2] stay within bounds.
        for (size_t i = 0; i + 1 < s.size(); i += 2) {
          const int hi = detail::HexDigit(s[i + 1]), lo = detail::HexDigit(s[i + 2]);
          if (hi < 0 || lo < 0) good = false;
          c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.f;
        }
        if (good) {
          out = {c[0], c[1], c[2], c[3]};
          return true;
        }
      }
      ctx.Error("expected a colour like \"#FF8800\" or \"#FF8800CC\", got \"" + s + "\"");
      return false;
    }
    // Three numbers make an opaque colour; alpha is set here because ReadFloats<3> does not reach
    // it.
    if (j.is_array() && j.size() == 3) {
      out.w = 1.f;
      return detail::ReadFloats<3>(j, &out.x, ctx, "a colour");
    }
    return detail::ReadFloats<4>(j, &out.x, ctx, "a 4D vector");
  }
};
// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<glm::quat> : detail::PlainCopy<glm::quat> {
  // The angles go into a temporary, so `out` keeps its old rotation when one of them is bad.
  static bool Read(const Json& j, glm::quat& out, LoadContext& ctx) {
    glm::vec3 e;
    if (!detail::ReadFloats<3>(j, &e.x, ctx, "Euler angles in degrees")) return false;
    out = EulerToQuat(e);
    return true;
  }
};

namespace detail {
// A list or map that fails to read is dropped, and with it the slots its
// references were to be written to: those references must not resolve later.
inline bool DropFixupsFrom(LoadContext& ctx, size_t first) {
  // `first` is the number of fixups that existed before the container was read. If it was 3 and
  // the elements added two, entries 3 and 4 are erased and the earlier ones stay.
  ctx.fixups.erase(ctx.fixups.begin() + static_cast<std::ptrdiff_t>(first), ctx.fixups.end());
  return false;
}
}  // namespace detail

template <typename T>
struct FieldCodec<std::vector<T>> {
  static bool Read(const Json& j, std::vector<T>& out, LoadContext& ctx) {
    if (!j.is_array()) {
      ctx.Error("expected an array, got " + detail::TypeOf(j));
      return false;
    }
    // Sized first: elements that are references keep their address until the
    // references are resolved.
    std::vector<T> values(j.size());
    const size_t fixups = ctx.fixups.size();
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
      FieldScope s(ctx, "[" + std::to_string(i) + "]");
      // The read stands before `&& ok`, so elements after a bad one are still read and report
      // their own errors.
      ok = FieldCodec<T>::Read(j[i], values[i], ctx) && ok;
    }
    if (!ok) return detail::DropFixupsFrom(ctx, fixups);
    // Moving hands over the buffer itself, so the element addresses held by the fixups stay valid.
    // Assigning a copy would leave them pointing into freed memory.
    out = std::move(values);
    return true;
  }
  // Elements are copied through their codec, not by assigning the vector, so that references
  // inside them get mapped.
  static void Copy(const std::vector<T>& src, std::vector<T>& dst, const CloneMap& map) {
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) FieldCodec<T>::Copy(src[i], dst[i], map);
  }
};

// Named values, written as a JSON object: {"_Cutoff": 0.5, "_Glossiness": 0.2}.
template <typename T>
struct FieldCodec<std::map<std::string, T>> {
  static bool Read(const Json& j, std::map<std::string, T>& out, LoadContext& ctx) {
    if (!j.is_object()) {
      ctx.Error("expected an object of named values, got " + detail::TypeOf(j));
      return false;
    }
    // Filled aside, so one bad value leaves `out` as it was.
    std::map<std::string, T> values;
    const size_t fixups = ctx.fixups.size();
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
      FieldScope s(ctx, it.key());
      // The entry is created first and then read in place. A std::map does not move its nodes when
      // more are added, so a reference may defer a write into it.
      ok = FieldCodec<T>::Read(it.value(), values[it.key()], ctx) && ok;
    }
    if (!ok) return detail::DropFixupsFrom(ctx, fixups);
    out = std::move(values);
    return true;
  }
  static void Copy(const std::map<std::string, T>& src, std::map<std::string, T>& dst,
                   const CloneMap& map) {
    // Without this, keys that `dst` had and `src` lacks would remain.
    dst.clear();
    for (const auto& [k, v] : src) FieldCodec<T>::Copy(v, dst[k], map);
  }
};

namespace detail {
// Parses {"ref": id} / {"path": p} (with an optional "component") or null.
bool ReadRefSpec(const Json& j, RefSpec& refTarget, bool& isNull, LoadContext& ctx);
}  // namespace detail

// The deferred write captures the address of the field, so whatever holds the field must neither
// move nor be freed before the fixups run.
template <>
struct FieldCodec<GameObject*> {
  static bool Read(const Json& j, GameObject*& out, LoadContext& ctx) {
    RefSpec refTarget;
    bool isNull = false;
    if (!detail::ReadRefSpec(j, refTarget, isNull, ctx)) return false;
    // The field is null from here until its fixup runs, so it does not show an old target in
    // between.
    out = nullptr;
    if (isNull) return true;
    GameObject** slot = &out;
    ctx.Defer(refTarget, [slot](GameObject* target, std::string*) {
      *slot = target;
      return true;
    });
    return true;
  }
  static void Copy(GameObject* const& src, GameObject*& dst, const CloneMap& map) { dst = map.Map(src); }
};

// A handle to an object of the same tree: it reads as null once the object
// is destroyed, so a component may keep it across frames.
template <>
struct FieldCodec<Ref<GameObject>> {
  static bool Read(const Json& j, Ref<GameObject>& out, LoadContext& ctx) {
    RefSpec refTarget;
    bool isNull = false;
    if (!detail::ReadRefSpec(j, refTarget, isNull, ctx)) return false;
    out.reset();
    if (isNull) return true;
    Ref<GameObject>* slot = &out;
    ctx.Defer(refTarget, [slot](GameObject* target, std::string*) {
      *slot = target->ref();
      return true;
    });
    return true;
  }
  // The clone map is keyed by raw pointers, so the handle is opened, mapped and made anew from the
  // result. A handle whose object is gone is copied as an empty one.
  static void Copy(const Ref<GameObject>& src, Ref<GameObject>& dst, const CloneMap& map) {
    GameObject* o = src.get();
    GameObject* copy = o ? map.Map(o) : nullptr;
    dst = copy ? copy->ref() : Ref<GameObject>();
  }
};

template <>
struct FieldCodec<Transform*> {
  static bool Read(const Json& j, Transform*& out, LoadContext& ctx) {
    RefSpec refTarget;
    bool isNull = false;
    if (!detail::ReadRefSpec(j, refTarget, isNull, ctx)) return false;
    out = nullptr;
    if (isNull) return true;
    Transform** slot = &out;
    ctx.Defer(refTarget, [slot](GameObject* target, std::string*) {
      *slot = &target->transform();
      return true;
    });
    return true;
  }
  // The mapping is done on the owning object, and the transform is then taken from whatever object
  // came out.
  static void Copy(Transform* const& src, Transform*& dst, const CloneMap& map) {
    GameObject* copy = src ? map.Map(&src->gameObject()) : nullptr;
    dst = copy ? &copy->transform() : nullptr;
  }
};

// Covers pointers to Component and to classes derived from it. C must be a complete type here,
// since std::is_base_of_v needs its definition.
template <typename C>
struct FieldCodec<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static bool Read(const Json& j, C*& out, LoadContext& ctx) {
    RefSpec refTarget;
    bool isNull = false;
    if (!detail::ReadRefSpec(j, refTarget, isNull, ctx)) return false;
    out = nullptr;
    if (isNull) return true;
    C** slot = &out;
    // Copied because the lambda runs after this call has returned and refTarget is gone.
    const std::string wanted = refTarget.component;
    ctx.Defer(refTarget, [slot, wanted](GameObject* target, std::string* error) {
      for (auto& c : target->components()) {
        if (!wanted.empty() && c->typeName() != wanted) continue;
        // The first component that passes is taken. The cast accepts derived types too, so a field
        // of a base type can refer to one of them even when no component name was given.
        if (auto* t = dynamic_cast<C*>(c.get())) {
          *slot = t;
          return true;
        }
      }
      *error = "object '" + target->name() + "' has no " +
               (wanted.empty() ? std::string("component of the field's type") : "component " + wanted);
      return false;
    });
    return true;
  }
  static void Copy(C* const& src, C*& dst, const CloneMap& map) {
    // The downcast is unchecked: it relies on the map pairing a component with a clone of the same
    // type.
    dst = src ? static_cast<C*>(map.Map(static_cast<Component*>(src))) : nullptr;
  }
};

// Field list of a record or component type.
template <typename T>
class RecordFields {
 public:
  // One member with its type hidden: the functions carry the member pointer and codec, so members
  // of different types can share one vector.
  struct Entry {
    std::string name;
    std::function<bool(const Json&, T&, LoadContext&)> read;
    std::function<void(const T&, T&, const CloneMap&)> copy;
  };

  // `member` may belong to a base class of T.
  template <typename F, typename C>
  RecordFields& Field(std::string name, F C::*member) {
    // Stops a member of an unrelated class at compile time.
    static_assert(std::is_base_of_v<C, T>);
    entries_.push_back({std::move(name),
                        [member](const Json& j, T& obj, LoadContext& ctx) {
                          return FieldCodec<F>::Read(j, obj.*member, ctx);
                        },
                        [member](const T& src, T& dst, const CloneMap& map) {
                          FieldCodec<F>::Copy(src.*member, dst.*member, map);
                        }});
    return *this;
  }

  // A field whose value is also vetted once read: `check(value)` returns what
  // is wrong with it, or "" when it is fine.
  template <typename F, typename C, typename Check>
  RecordFields& Field(std::string name, F C::*member, Check check) {
    // Adds the entry the plain way and then replaces only its reader, so a checked field is copied
    // like one without a check.
    Field(std::move(name), member);
    Entry& e = entries_.back();
    e.read = [member, check](const Json& j, T& obj, LoadContext& ctx) {
      if (!FieldCodec<F>::Read(j, obj.*member, ctx)) return false;
      // The value is already stored in obj at this point, so a refused one stays there; the caller
      // learns of it from the false result. The check sees it as const.
      const std::string fault = check(std::as_const(obj.*member));
      if (fault.empty()) return true;
      ctx.Error(fault);
      return false;
    };
    return *this;
  }

  const std::vector<Entry>& entries() const { return entries_; }

  // Reads the members present in `j`; unknown members are errors (they are
  // nearly always typos).
  bool ReadObject(const Json& j, T& obj, LoadContext& ctx, std::initializer_list<std::string_view> skip = {}) const {
    // A member that `j` does not mention keeps the value obj came with, such as its default.
    if (!j.is_object()) {
      ctx.Error("expected an object, got " + detail::TypeOf(j));
      return false;
    }
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      bool skipped = false;
      for (auto s : skip) skipped |= (s == key);
      // Skipped keys are passed over before the lookup, so they may be unknown to the field list
      // without raising an error.
      if (skipped) continue;
      const Entry* e = Find(key);
      // Opened before the lookup result is tested, so that the error for an unknown field names
      // it.
      FieldScope scope(ctx, key);
      if (!e) {
        ctx.Error("unknown field");
        ok = false;
        continue;
      }
      ok = e->read(it.value(), obj, ctx) && ok;
    }
    return ok;
  }
  // Goes by the described fields: a member that Describe leaves out is not copied.
  void CopyAll(const T& src, T& dst, const CloneMap& map) const {
    for (auto& e : entries_) e.copy(src, dst, map);
  }
  // Returns the first entry of that name, or null. The pointer leads into the vector, so a later
  // Field call may invalidate it.
  const Entry* Find(std::string_view name) const {
    for (auto& e : entries_)
      if (e.name == name) return &e;
    return nullptr;
  }

 private:
  std::vector<Entry> entries_;
};

template <Describable T>
struct FieldCodec<T> {
  // The list is built on the first call and shared by the later ones; the language guarantees that
  // concurrent first calls build it a single time.
  static const RecordFields<T>& Fields() {
    static const RecordFields<T> fields = [] {
      RecordFields<T> f;
      T::Describe(f);
      return f;
    }();
    return fields;
  }
  static bool Read(const Json& j, T& out, LoadContext& ctx) { return Fields().ReadObject(j, out, ctx); }
  static void Copy(const T& src, T& dst, const CloneMap& map) { Fields().CopyAll(src, dst, map); }
};

}  // namespace fw
