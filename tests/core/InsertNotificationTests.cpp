// Insertions reach the owner and the components that asked for them, in insertion order, last
// first; removals reach everyone. Listeners below a component that does not listen itself are
// reached through it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <vcl/vcl.h>

using namespace vcl;

namespace {

std::vector<std::string>* journal = nullptr;

class TLogger : public TComponent {
public:
    TLogger(TComponent* owner, std::string tag, bool listen) : TComponent(owner), tag_(std::move(tag)) {
        if (listen) ReceiveInsertNotifications();
    }
    void Notification(TComponent* c, TOperation op) override {
        TComponent::Notification(c, op); // forwards first: the owned components log before this one
        if (journal) journal->push_back(tag_ + (op == opInsert ? "+" : "-") + c->Name());
    }

private:
    std::string tag_;
};

} // namespace

TEST(InsertNotification, ReachesOnlyListenersInInsertionOrderAndRemovalReachesAll) {
    std::vector<std::string> log;
    TLogger root(nullptr, "root", false);
    auto* quiet = new TLogger(&root, "quiet", false);
    auto* first = new TLogger(&root, "first", true);
    // A component that does not listen but owns one that does.
    auto* holder = new TLogger(&root, "holder", false);
    new TLogger(holder, "inner", true);
    auto* last = new TLogger(&root, "last", true);
    (void)quiet;
    (void)first;
    (void)last;

    journal = &log;
    auto* added = new TComponent(nullptr);
    added->SetName("X");
    root.InsertComponent(added);
    EXPECT_EQ(log, (std::vector<std::string>{"last+X", "inner+X", "holder+X", "first+X", "root+X"}));

    log.clear();
    delete added;
    EXPECT_EQ(log, (std::vector<std::string>{"last-X", "inner-X", "holder-X", "first-X", "quiet-X", "root-X"}));
    journal = nullptr;
}

TEST(InsertNotification, ListenerMovedToAnotherOwnerListensThereAndNotHere) {
    std::vector<std::string> log;
    TLogger a(nullptr, "a", false);
    TLogger b(nullptr, "b", false);
    auto* mover = new TLogger(&a, "mover", true);
    b.InsertComponent(mover);
    journal = &log;
    TComponent* inA = new TComponent(nullptr);
    inA->SetName("InA");
    a.InsertComponent(inA);
    TComponent* inB = new TComponent(nullptr);
    inB->SetName("InB");
    b.InsertComponent(inB);
    journal = nullptr;
    EXPECT_EQ(log, (std::vector<std::string>{"a+InA", "mover+InB", "b+InB"}));
}
