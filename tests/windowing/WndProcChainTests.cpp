/*
 * Tests TWndProcChain, where each installed hook sees a message before the hooks installed earlier
 * and before the base handler, and passes it on only by calling next. The Chain fixture records
 * every link a message passes through, so each test compares the trace of one Send with the
 * expected order. The TWndProcHook handles returned by Install govern membership: Unhook,
 * destroying the handle and destroying the chain each end it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "windowing/WndProcChain.h"

using namespace vcl;

namespace {

struct Chain {
    std::vector<std::string> trace;
    // The base handler sets Result to 7, and Send checks for 7 after every message.
    TWndProcChain chain{[this](TMessage& m) {
        trace.push_back("base");
        m.Result = 7;
    }};
    TWndProcHook Hook(const std::string& name) {
        return chain.Install([this, name](TMessage& m, const TChainNext& next) {
            trace.push_back(name);
            next(m);
        });
    }
    std::vector<std::string> Send() {
        trace.clear();
        TMessage m{0x400, 0, 0, 0};
        chain(m);
        EXPECT_EQ(m.Result, 7);
        return trace;
    }
};

using Trace = std::vector<std::string>;

} // namespace

TEST(WndProcChain, NewestHookRunsFirstAndEveryLinkChainsOn) {
    Chain c;
    EXPECT_EQ(c.Send(), (Trace{"base"}));
    auto a = c.Hook("a");
    auto b = c.Hook("b");
    EXPECT_EQ(c.Send(), (Trace{"b", "a", "base"}));
    EXPECT_EQ(c.chain.HookCount(), 2);
}

TEST(WndProcChain, TwoHooksUnhookedInReverseOrder) {
    Chain c;
    auto a = c.Hook("a");
    auto b = c.Hook("b");
    b.Unhook();
    EXPECT_EQ(c.Send(), (Trace{"a", "base"}));
    a.Unhook();
    EXPECT_EQ(c.Send(), (Trace{"base"}));
    EXPECT_EQ(c.chain.HookCount(), 0);
}

TEST(WndProcChain, TwoHooksUnhookedInInstallOrder) {
    Chain c;
    auto a = c.Hook("a");
    auto b = c.Hook("b");
    a.Unhook(); // the older hook leaves while a newer one still chains through it
    EXPECT_EQ(c.Send(), (Trace{"b", "base"}));
    auto d = c.Hook("d");
    EXPECT_EQ(c.Send(), (Trace{"d", "b", "base"}));
    b.Unhook();
    EXPECT_EQ(c.Send(), (Trace{"d", "base"}));
    EXPECT_FALSE(b.Installed());
    EXPECT_TRUE(d.Installed());
}

TEST(WndProcChain, HookThatDoesNotChainOnSwallowsTheMessage) {
    Chain c;
    auto a = c.Hook("a");
    auto stop = c.chain.Install([&](TMessage& m, const TChainNext&) {
        c.trace.push_back("stop");
        // The base handler never runs here, so this hook must set Result itself or the check
        // inside Send fails.
        m.Result = 7;
    });
    // Hook a and base are skipped because stop, the newest, ignores next.
    EXPECT_EQ(c.Send(), (Trace{"stop"}));
}

TEST(WndProcChain, HookMayRemoveItselfOrTheNextHookWhileTheMessageTravels) {
    Chain c;
    TWndProcHook a = c.Hook("a");
    TWndProcHook self;
    TWndProcHook b = c.chain.Install([&](TMessage& m, const TChainNext& next) {
        c.trace.push_back("b");
        a.Unhook();   // the link the message is heading for
        self.Unhook(); // and itself
        next(m);
    });
    // The hook reaches its own handle through self, which holds it only after this move.
    self = std::move(b);
    // The first message passes removed hook a and still reaches base; the second finds no hooks.
    EXPECT_EQ(c.Send(), (Trace{"b", "base"}));
    EXPECT_EQ(c.Send(), (Trace{"base"}));
}

TEST(WndProcChain, HandleOutlivingItsChainIsHarmless) {
    TWndProcHook h;
    {
        TWndProcChain chain([](TMessage&) {});
        h = chain.Install([](TMessage& m, const TChainNext& next) { next(m); });
        EXPECT_TRUE(h.Installed());
    }
    EXPECT_FALSE(h.Installed());
    // Unhook on a handle whose chain is gone must do nothing.
    h.Unhook();
}

TEST(WndProcChain, DestroyingTheHandleUnhooks) {
    Chain c;
    {
        auto a = c.Hook("a");
        EXPECT_EQ(c.Send(), (Trace{"a", "base"}));
    }
    // Handle a went out of scope above, and that removed its hook.
    EXPECT_EQ(c.Send(), (Trace{"base"}));
}
