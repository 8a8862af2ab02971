#include <gtest/gtest.h>

#include <memory>

#include <vcl/vcl.h>

using namespace vcl;

namespace {

// Frees a sibling from its own notification, as a component may do.
class TFreeingWatcher : public TComponent {
public:
    explicit TFreeingWatcher(TComponent* owner) : TComponent(owner) { ReceiveInsertNotifications(); }
    void Notification(TComponent* c, TOperation op) override {
        TComponent::Notification(c, op);
        ++(op == opInsert ? inserts : removes);
        if (op == opInsert && victim) {
            TComponent* v = victim;
            victim = nullptr;
            delete v;
        }
    }
    TComponent* victim = nullptr;
    int inserts = 0;
    int removes = 0;
};

} // namespace

// Owners with many components look names up through a hashed index; it must follow every
// insertion, removal and rename, case-insensitively.
TEST(ComponentNameIndex, FollowsInsertRemoveAndRenameInLargeOwners) {
    for (int count : {5, 100}) { // below and above the size where the index is used
        SCOPED_TRACE(count);
        TComponent owner(nullptr);
        std::vector<TComponent*> made;
        for (int i = 0; i < count; ++i) {
            made.push_back(new TComponent(&owner));
            made.back()->SetName("Comp" + std::to_string(i));
        }
        EXPECT_EQ(owner.FindComponent("COMP3"), made[3]);
        EXPECT_EQ(owner.FindComponent("Comp" + std::to_string(count - 1)), made.back());
        EXPECT_EQ(owner.FindComponent("Missing"), nullptr);

        made[3]->SetName("Renamed");
        EXPECT_EQ(owner.FindComponent("Comp3"), nullptr);
        EXPECT_EQ(owner.FindComponent("renamed"), made[3]);
        EXPECT_THROW(made[4]->SetName("RENAMED"), EComponentError);
        made[3]->SetName("");
        EXPECT_EQ(owner.FindComponent("Renamed"), nullptr);
        made[4]->SetName("Renamed"); // the name is free again

        delete made[1];
        EXPECT_EQ(owner.FindComponent("Comp1"), nullptr);
        auto* moved = made[2];
        TComponent other(nullptr);
        other.InsertComponent(moved);
        EXPECT_EQ(owner.FindComponent("Comp2"), nullptr);
        EXPECT_EQ(other.FindComponent("Comp2"), moved);
        auto* fresh = new TComponent(&owner);
        fresh->SetName("Comp1");
        EXPECT_EQ(owner.FindComponent("comp1"), fresh);
    }
}

TEST(ComponentNameIndex, BroadcastTellsEachRemainingComponentOnceWhenOneIsFreedMeanwhile) {
    TComponent owner(nullptr);
    std::vector<TFreeingWatcher*> w;
    for (int i = 0; i < 4; ++i)
        w.push_back(new TFreeingWatcher(&owner));
    for (TFreeingWatcher* x : w)
        x->inserts = 0;
    w[3]->victim = w[1]; // the last is told first and frees a lower one
    new TComponent(&owner);
    EXPECT_EQ(owner.ComponentCount(), 4);
    // Each remaining watcher hears of the insertion once and of the removal of w1 once.
    for (int i : {0, 2, 3}) {
        EXPECT_EQ(w[i]->inserts, 1) << i;
        EXPECT_EQ(w[i]->removes, 1) << i;
    }
}
