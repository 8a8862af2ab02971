#include "windowing/WndProcChain.h"

namespace vcl {

// The chain is a singly linked list from the newest hook to the base. A removed link is unlinked
// from the list but keeps its own `next`, so a message already inside it continues correctly.
struct TWndProcHook::Link {
    TWndProcHookFn fn;
    std::shared_ptr<Link> next;
    bool removed = false;
};

struct TWndProcHook::State {
    std::shared_ptr<Link> head; // newest hook first; null when no hooks
    TWndProcChain::TProc base;
    int count = 0;
};

namespace {

using Link = TWndProcHook::Link;
using State = TWndProcHook::State;

void Run(const std::shared_ptr<State>& state, const std::shared_ptr<Link>& from, TMessage& message) {
    std::shared_ptr<Link> link = from;
    while (link && link->removed) link = link->next;
    if (!link) {
        if (state->base) {
            auto base = state->base; // the base may replace itself while it runs
            base(message);
        }
        return;
    }
    std::shared_ptr<Link> keep = link;
    TChainNext next = [state, keep](TMessage& m) { Run(state, keep->next, m); };
    auto fn = keep->fn;
    fn(message, next);
}

} // namespace

TWndProcHook& TWndProcHook::operator=(TWndProcHook&& other) noexcept {
    if (this != &other) {
        Unhook();
        state_ = std::move(other.state_);
        link_ = std::move(other.link_);
    }
    return *this;
}

void TWndProcHook::Unhook() {
    std::shared_ptr<Link> link = std::move(link_);
    std::shared_ptr<State> state = state_.lock();
    state_.reset();
    if (!link || link->removed) return;
    link->removed = true;
    if (!state) return;
    // Unlink it: whoever points at it points past it from now on.
    if (state->head == link) {
        state->head = link->next;
    } else {
        for (auto p = state->head; p; p = p->next) {
            if (p->next == link) {
                p->next = link->next;
                break;
            }
        }
    }
    --state->count;
}

bool TWndProcHook::Installed() const { return link_ && !link_->removed && !state_.expired(); }

TWndProcChain::TWndProcChain(TProc base) : state_(std::make_shared<TWndProcHook::State>()) {
    state_->base = std::move(base);
}

TWndProcChain::~TWndProcChain() {
    for (auto p = state_->head; p; p = p->next) p->removed = true;
}

void TWndProcChain::SetBase(TProc base) { state_->base = std::move(base); }

TWndProcHook TWndProcChain::Install(TWndProcHookFn hook) {
    auto link = std::make_shared<Link>();
    link->fn = std::move(hook);
    link->next = state_->head;
    state_->head = link;
    ++state_->count;
    return TWndProcHook(state_, link);
}

void TWndProcChain::operator()(TMessage& message) const {
    std::shared_ptr<State> state = state_;
    Run(state, state->head, message);
}

int TWndProcChain::HookCount() const { return state_->count; }

} // namespace vcl
