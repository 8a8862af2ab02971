// Events: small callable objects that fire only when assigned and keep the handler's name, so that
// a form file can store which published method of its root handles the event.
#pragma once

#include <any>
#include <functional>
#include <string>
#include <utility>

#include "core/Exceptions.h"

namespace vcl {

class TObject;

// An event value without its signature, as the property access functions and form files see it.
// Code holds a std::function of the event's exact signature; Data is the object whose method it
// calls, when known.
struct TMethod {
    std::string Name;
    std::any Code;
    TObject* Data = nullptr;
    bool Assigned() const { return Code.has_value(); }
};

template <class... Args> class TEvent {
public:
    using Function = std::function<void(Args...)>;

    TEvent() = default;
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...> &&
                                                !std::is_same_v<std::decay_t<F>, TEvent>>>
    TEvent(F&& f) : fn_(std::forward<F>(f)) {}
    TEvent(Function f, std::string name, TObject* data = nullptr)
        : fn_(std::move(f)), name_(std::move(name)), data_(data) {}

    explicit operator bool() const { return static_cast<bool>(fn_); }
    bool Assigned() const { return static_cast<bool>(fn_); }
    // Fires the handler when one is assigned.
    template <class... A> void operator()(A&&... args) const {
        if (fn_) fn_(std::forward<A>(args)...);
    }
    const std::string& Name() const { return name_; }
    TObject* Data() const { return data_; }
    void Clear() { *this = TEvent(); }

    TMethod ToMethod() const {
        TMethod m{name_, {}, data_};
        if (fn_) m.Code = fn_;
        return m;
    }
    void FromMethod(const TMethod& m) {
        if (!m.Code.has_value()) {
            Clear();
            return;
        }
        const Function* f = std::any_cast<Function>(&m.Code);
        if (!f) throw EInvalidCast("Incompatible event handler '" + m.Name + "'");
        fn_ = *f;
        name_ = m.Name;
        data_ = m.Data;
    }

private:
    Function fn_;
    std::string name_;
    TObject* data_ = nullptr;
};

using TNotifyEvent = TEvent<TObject*>;

} // namespace vcl
