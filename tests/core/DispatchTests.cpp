/*
 * Checks message dispatch by number through the class chain, plus the helpers that pack and split
 * 16-bit words. TBase and TDerived register handlers in their StaticClassInfo builders. The table
 * test dispatches each message to one TDerived and compares the log string. DispatchInherited
 * continues the search above the class passed to it and ends in DefaultHandler when no ancestor
 * declares the message.
 */
#include <gtest/gtest.h>

#include <vcl/vcl.h>

using namespace vcl;

namespace {

// DefaultHandler logs the offset from 0x400, so kOther gives "default2" and 0x403 gives
// "default3".
constexpr UINT kPing = 0x400, kPong = 0x401, kOther = 0x402;

class TBase : public TObject {
    VCL_CLASS(TBase, TObject)
public:
    void DefaultHandler(TMessage& m) override { log += "default" + std::to_string(m.Msg - 0x400) + ";"; }
    void WMPing(TMessage&) { log += "basePing;"; }
    void WMPong(TMessage& m) {
        log += "basePong;";
        m.Result = 7;
    }
    std::string log;
};

class TDerived : public TBase {
    VCL_CLASS(TDerived, TBase)
public:
    void WMPing(TMessage& m) {
        log += "derivedPing;";
        // Passing TDerived's own class info starts the search at its ancestor, which reaches
        // TBase::WMPing.
        DispatchInherited(&TDerived::StaticClassInfo(), m);
    }
    void WMOther(TMessage& m) {
        log += "derivedOther;";
        // TBase declares no kOther handler, so this ends in DefaultHandler.
        DispatchInherited(&TDerived::StaticClassInfo(), m);
    }
};

const TClassInfo& TBase::StaticClassInfo() {
    static const TClassInfo info =
        ClassBuilder<TBase>("TBase").Message(kPing, &TBase::WMPing).Message(kPong, &TBase::WMPong).Build();
    return info;
}
const TClassInfo& TDerived::StaticClassInfo() {
    static const TClassInfo info = ClassBuilder<TDerived>("TDerived")
                                       .Message(kPing, &TDerived::WMPing)
                                       .Message(kOther, &TDerived::WMOther)
                                       .Build();
    return info;
}

TEST(Dispatch, HandlersAreFoundUpTheClassChainWithInheritedFallback) {
    TDerived d;
    struct Row {
        UINT msg;
        const char* log;
    };
    const Row rows[] = {
        {kPing, "derivedPing;basePing;"},     // own handler, then the ancestor's through "inherited"
        {kPong, "basePong;"},                 // only an ancestor declares it
        {kOther, "derivedOther;default2;"},   // no ancestor handler: inherited reaches DefaultHandler
        {0x403, "default3;"},                 // nobody declares it
    };
    for (const Row& r : rows) {
        // Cleared for each row so that every expectation covers exactly one dispatch.
        d.log.clear();
        TMessage m{r.msg, 0, 0, 0};
        d.Dispatch(m);
        EXPECT_EQ(d.log, r.log) << r.msg;
    }
    // The Result a handler sets stays in the caller's message after Dispatch returns.
    TMessage pong{kPong, 0, 0, 0};
    d.Dispatch(pong);
    EXPECT_EQ(pong.Result, 7);
}

TEST(Dispatch, WordHelpersPackAsTheSystemDoes) {
    // The first argument is the low word and the second the high word: 3 and 9 give 0x00090003.
    EXPECT_EQ(MakeLong(3, 9), 0x00090003u);
    TMessage m{0, 0x12345678, static_cast<LPARAM>(0xABCD1234), 0};
    EXPECT_EQ(m.WParamLo(), 0x5678);
    EXPECT_EQ(m.WParamHi(), 0x1234);
    EXPECT_EQ(m.LParamLo(), 0x1234);
    EXPECT_EQ(m.LParamHi(), 0xABCD);
}

} // namespace
