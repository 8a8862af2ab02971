// A chain of window procedures. The last link is the owner's own procedure; hooks are put in front
// of it and decide, per message, whether and when to pass the message on. Hooks can be removed in
// any order, also while a message is travelling through the chain (the message then goes on
// along the links it would have reached anyway).
#pragma once

#include <functional>
#include <memory>

#include "core/Dispatch.h"

namespace vcl {

class TWndProcChain;

// Passes the message to the next link of the chain (the one the hook was installed in front of).
using TChainNext = std::function<void(TMessage&)>;
using TWndProcHookFn = std::function<void(TMessage&, const TChainNext& next)>;

// Owns one installed hook; destroying it (or calling Unhook) removes the hook from its chain.
// Outliving the chain is harmless.
class TWndProcHook {
public:
    TWndProcHook() = default;
    TWndProcHook(TWndProcHook&&) noexcept = default;
    TWndProcHook& operator=(TWndProcHook&& other) noexcept;
    TWndProcHook(const TWndProcHook&) = delete;
    TWndProcHook& operator=(const TWndProcHook&) = delete;
    ~TWndProcHook() { Unhook(); }

    void Unhook();
    bool Installed() const;

    // The chain's records (defined in the source file).
    struct Link;
    struct State;

private:
    friend class TWndProcChain;
    TWndProcHook(std::weak_ptr<State> state, std::shared_ptr<Link> link)
        : state_(std::move(state)), link_(std::move(link)) {}
    std::weak_ptr<State> state_;
    std::shared_ptr<Link> link_;
};

class TWndProcChain {
public:
    using TProc = std::function<void(TMessage&)>;

    explicit TWndProcChain(TProc base = {});
    TWndProcChain(const TWndProcChain&) = delete;
    TWndProcChain& operator=(const TWndProcChain&) = delete;
    ~TWndProcChain();

    // Replaces the owner's own procedure (the end of the chain).
    void SetBase(TProc base);
    // Puts a hook in front of everything installed so far. The hook sees each message first.
    [[nodiscard]] TWndProcHook Install(TWndProcHookFn hook);
    // Sends the message through the chain.
    void operator()(TMessage& message) const;
    int HookCount() const;

private:
    std::shared_ptr<TWndProcHook::State> state_;
};

} // namespace vcl
