// ClassBuilder<C> describes a class once: its published properties in declaration order, its
// published methods and its message handlers. Use it in the class's StaticClassInfo():
//
//   const vcl::TClassInfo& TKIVProgress::StaticClassInfo() {
//       static const vcl::TClassInfo info = vcl::ClassBuilder<TKIVProgress>("TKIVProgress")
//           .Prop("MaxValue", &TKIVProgress::MaxValue, &TKIVProgress::SetMaxValue, 100)
//           .Prop("Caption", &TKIVProgress::Caption, &TKIVProgress::SetCaption)   // always stored
//           .Event("OnChange", &TKIVProgress::OnChange)
//           .Message(WM_SIZE, &TKIVProgress::WMSize)
//           .Build();
//       return info;
//   }
//
// Getters may be const member functions, data members or callables taking `const C&`; setters
// member functions, data members or callables taking `(C&, value)`, or nullptr for read-only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "core/ClassInfo.h"

namespace vcl {

// The C++ class name without namespaces. Class type information is made while the class's own
// description may still be under construction (a property referring to its own class), so it
// cannot ask StaticClassInfo() for the name.
std::string UnqualifiedTypeName(const std::type_info& type);

template <class T> const TTypeInfo& ClassTypeInfo() {
    static const TTypeInfo info = [] {
        TTypeInfo t;
        t.Kind = TTypeKind::Class;
        t.Name = UnqualifiedTypeName(typeid(T));
        t.ClassInfo = &T::StaticClassInfo;
        return t;
    }();
    return info;
}

namespace detail {
template <class V> int64_t ToOrdinal(const V& v) {
    if constexpr (IsTSet<V>::value) return static_cast<int64_t>(v.Bits());
    else return static_cast<int64_t>(v);
}
template <class V> V FromOrdinal(int64_t v) {
    if constexpr (IsTSet<V>::value) return V::FromBits(static_cast<uint64_t>(v));
    else if constexpr (std::is_same_v<V, bool>) return v != 0;
    else return static_cast<V>(v);
}
template <class T> struct EventArgs;
template <class... A> struct EventArgs<TEvent<A...>> {
    using Function = std::function<void(A...)>;
};
} // namespace detail

template <class C> class ClassBuilder {
public:
    explicit ClassBuilder(std::string name) {
        info_.Name = std::move(name);
        if constexpr (!std::is_same_v<C, TObject>) info_.Parent = &C::inherited::StaticClassInfo();
        if constexpr (!std::is_abstract_v<C>) {
            if constexpr (std::is_constructible_v<C, TComponent*>)
                info_.Factory = [](TComponent* owner) -> TObject* { return new C(owner); };
            else if constexpr (std::is_default_constructible_v<C>)
                info_.Factory = [](TComponent*) -> TObject* { return new C(); };
        }
    }

    // A property whose type information follows from the getter's value type.
    template <class G, class S> ClassBuilder& Prop(std::string name, G get, S set) {
        using V = std::decay_t<std::invoke_result_t<G, const C&>>;
        return Add<V>(std::move(name), nullptr, get, set, std::nullopt);
    }
    template <class G, class S, class D> ClassBuilder& Prop(std::string name, G get, S set, D def) {
        using V = std::decay_t<std::invoke_result_t<G, const C&>>;
        return Add<V>(std::move(name), nullptr, get, set, std::optional<V>(static_cast<V>(def)));
    }
    // A property with explicit type information (for example TColor with its colour names).
    template <class G, class S> ClassBuilder& Prop(std::string name, const TTypeInfo& type, G get, S set) {
        using V = std::decay_t<std::invoke_result_t<G, const C&>>;
        return Add<V>(std::move(name), &type, get, set, std::nullopt);
    }
    template <class G, class S, class D>
    ClassBuilder& Prop(std::string name, const TTypeInfo& type, G get, S set, D def) {
        using V = std::decay_t<std::invoke_result_t<G, const C&>>;
        return Add<V>(std::move(name), &type, get, set, std::optional<V>(static_cast<V>(def)));
    }
    // Adds a "stored" condition to the property declared last.
    ClassBuilder& Stored(std::function<bool(const C&)> stored) {
        info_.OwnProps.back().Stored = [stored = std::move(stored)](const TObject* o) {
            return stored(*static_cast<const C*>(o));
        };
        return *this;
    }

    // An event held in a TEvent member.
    template <class E> ClassBuilder& Event(std::string name, E C::*member) {
        TPropInfo p = NewProp(std::move(name));
        static const TTypeInfo methodType = [] {
            TTypeInfo t;
            t.Kind = TTypeKind::Method;
            t.Name = "TMethod";
            return t;
        }();
        p.PropType = &methodType;
        p.GetMeth = [member](const TObject* o) { return (static_cast<const C*>(o)->*member).ToMethod(); };
        p.SetMeth = [member](TObject* o, const TMethod& m) { (static_cast<C*>(o)->*member).FromMethod(m); };
        info_.OwnProps.push_back(std::move(p));
        return *this;
    }

    // A published method that form files may name as an event handler.
    template <class... A> ClassBuilder& Method(std::string name, void (C::*method)(A...)) {
        info_.OwnMethods.push_back({name, [name, method](TObject* instance) {
                                        auto* self = static_cast<C*>(instance);
                                        std::function<void(A...)> fn = [self, method](A... args) {
                                            (self->*method)(std::forward<A>(args)...);
                                        };
                                        return TMethod{name, std::any(std::move(fn)), instance};
                                    }});
        return *this;
    }

    // A message handler; View is TMessage or a typed view constructible from TMessage&.
    template <class View> ClassBuilder& Message(UINT msg, void (C::*handler)(View&)) {
        info_.MessageHandlers[msg] = [handler](TObject* self, TMessage& m) {
            if constexpr (std::is_same_v<View, TMessage>) {
                (static_cast<C*>(self)->*handler)(m);
            } else {
                View view(m);
                (static_cast<C*>(self)->*handler)(view);
            }
        };
        return *this;
    }

    TClassInfo Build() {
        info_.IsComponent = info_.Name == "TComponent" || (info_.Parent && info_.Parent->IsComponent);
        return std::move(info_);
    }

private:
    TPropInfo NewProp(std::string name) {
        TPropInfo p;
        p.Name = std::move(name);
        return p;
    }

    template <class V, class G> static V Get(G get, const TObject* o) {
        return std::invoke(get, *static_cast<const C*>(o));
    }
    template <class V, class S> static void Set(S set, TObject* o, V value) {
        C& c = *static_cast<C*>(o);
        if constexpr (std::is_member_object_pointer_v<S>) c.*set = std::move(value);
        else std::invoke(set, c, std::move(value));
    }

    template <class V, class G, class S>
    ClassBuilder& Add(std::string name, const TTypeInfo* type, G get, S set, std::optional<V> def) {
        TPropInfo p = NewProp(std::move(name));
        constexpr bool readOnly = std::is_null_pointer_v<S>;
        if constexpr (std::is_same_v<V, std::string>) {
            p.PropType = type ? type : &TypeInfoString();
            p.GetStr = [get](const TObject* o) { return Get<V>(get, o); };
            if constexpr (!readOnly) p.SetStr = [set](TObject* o, const std::string& v) { Set<V>(set, o, v); };
            p.StrDefault = def;
        } else if constexpr (std::is_pointer_v<V>) {
            using T = std::remove_cv_t<std::remove_pointer_t<V>>;
            p.PropType = type ? type : &ClassTypeInfo<T>();
            p.GetObj = [get](const TObject* o) -> TObject* { return const_cast<T*>(Get<V>(get, o)); };
            if constexpr (!readOnly)
                p.SetObj = [set](TObject* o, TObject* v) {
                    Set<T*>(set, o, v ? As<T>(v) : static_cast<T*>(nullptr));
                };
        } else {
            p.PropType = type ? type : &TypeInfoOf<V>();
            p.GetOrd = [get](const TObject* o) { return detail::ToOrdinal<V>(Get<V>(get, o)); };
            if constexpr (!readOnly)
                p.SetOrd = [set](TObject* o, int64_t v) { Set<V>(set, o, detail::FromOrdinal<V>(v)); };
            if (def) p.OrdDefault = detail::ToOrdinal<V>(*def);
        }
        info_.OwnProps.push_back(std::move(p));
        return *this;
    }

    TClassInfo info_;
};

} // namespace vcl
