// Anchors, size constraints and scaling of controls (the rules are described in Layout.h).
#include "controls/Layout.h"

#include <algorithm>

#include "controls/Controls.h"
#include "core/ClassRegistry.h"
#include "graphics/Colors.h"

namespace vcl {

// The anchors an alignment implies: the edges that stay fixed to the parent. For example, alTop
// keeps the left, top and right edges, so the width follows the parent. alNone and any other value
// give the default left and top.
TAnchors AnchorAlign(TAlign align) {
    switch (align) {
    case alTop: return {akLeft, akTop, akRight};
    case alBottom: return {akLeft, akRight, akBottom};
    case alLeft: return {akLeft, akTop, akBottom};
    case alRight: return {akRight, akTop, akBottom};
    case alClient: return {akLeft, akTop, akRight, akBottom};
    default: return {akLeft, akTop};
    }
}

// The value recorded per axis for later anchoring. With both sides it is the size, and with only
// the far side it is the position. With neither side it is the centre: left 10 and width 40 give
// 30.
int AnchorRule(bool nearSide, bool farSide, int pos, int size) {
    if (farSide) return nearSide ? size : pos;
    return nearSide ? pos : pos + size / 2;
}

// An original parent size of 0 means no rule was recorded, and a near-side-only anchor never
// moves, so either case leaves the bounds alone. With both sides, the size changes by the parent's
// growth and stops at 0: width 100 in a parent going from 400 to 300 gives 0. With neither side,
// the centre scales with the parent: rule 30 with a parent going from 400 to 600 gives centre 45,
// and with width 40 the left becomes 25.
void AnchorAxis(bool nearSide, bool farSide, int rule, int original, int parent, int& pos, int& size) {
    if (original <= 0 || (nearSide && !farSide)) return;
    if (farSide && nearSide) size = std::max(0, rule + parent - original);
    else if (farSide) pos = rule + parent - original;
    else pos = MulDiv(rule, parent, original) - size / 2;
}

// ---- TSizeConstraints ----

const TClassInfo& TSizeConstraints::StaticClassInfo() {
    using S = TSizeConstraints;
    // Each limit defaults to 0, which means no limit.
    static const TClassInfo info = ClassBuilder<S>("TSizeConstraints")
                                       .Prop("MaxHeight", &S::MaxHeight, &S::SetMaxHeight, 0)
                                       .Prop("MaxWidth", &S::MaxWidth, &S::SetMaxWidth, 0)
                                       .Prop("MinHeight", &S::MinHeight, &S::SetMinHeight, 0)
                                       .Prop("MinWidth", &S::MinWidth, &S::SetMinWidth, 0)
                                       .Build();
    return info;
}
static TClassRegistration registerSizeConstraints(TSizeConstraints::StaticClassInfo());

namespace {
// Only negative values are rejected; 0 is allowed and turns the limit off.
void CheckConstraint(int value, const char* name) {
    if (value < 0) throw EConvertError(std::string(name) + " must not be negative");
}
} // namespace

// Copies all four values as they are, without the min/max adjustment the setters make, and signals
// a single change. Other sources go to the base class.
void TSizeConstraints::Assign(TPersistent* Source) {
    auto* c = dynamic_cast<TSizeConstraints*>(Source);
    if (!c) {
        TPersistent::Assign(Source);
        return;
    }
    maxHeight_ = c->maxHeight_;
    maxWidth_ = c->maxWidth_;
    minHeight_ = c->minHeight_;
    minWidth_ = c->minWidth_;
    Change();
}

// The value is checked before the equality test. A positive maximum below the minimum pulls the
// minimum down with it: minimum 50 and a new maximum of 30 leave both at 30. A maximum of 0 leaves
// the minimum alone.
void TSizeConstraints::SetMaxHeight(int value) {
    CheckConstraint(value, "MaxHeight");
    if (maxHeight_ == value) return;
    maxHeight_ = value;
    if (value > 0 && value < minHeight_) minHeight_ = value;
    Change();
}

// Same rule as SetMaxHeight, along the width.
void TSizeConstraints::SetMaxWidth(int value) {
    CheckConstraint(value, "MaxWidth");
    if (maxWidth_ == value) return;
    maxWidth_ = value;
    if (value > 0 && value < minWidth_) minWidth_ = value;
    Change();
}

// A minimum above a positive maximum raises the maximum to match; with no maximum (0) nothing else
// changes.
void TSizeConstraints::SetMinHeight(int value) {
    CheckConstraint(value, "MinHeight");
    if (minHeight_ == value) return;
    minHeight_ = value;
    if (maxHeight_ > 0 && value > maxHeight_) maxHeight_ = value;
    Change();
}

// Same rule as SetMinHeight, along the width.
void TSizeConstraints::SetMinWidth(int value) {
    CheckConstraint(value, "MinWidth");
    if (minWidth_ == value) return;
    minWidth_ = value;
    if (maxWidth_ > 0 && value > maxWidth_) maxWidth_ = value;
    Change();
}

// Does nothing for empty constraints, an identity scale, or a non-positive factor. Limits of 0
// stay 0 under MulDiv, so unset limits remain unset.
void TSizeConstraints::Scale(int M, int D) {
    if (Empty() || M == D || D <= 0 || M <= 0) return;
    maxHeight_ = MulDiv(maxHeight_, M, D);
    maxWidth_ = MulDiv(maxWidth_, M, D);
    minHeight_ = MulDiv(minHeight_, M, D);
    minWidth_ = MulDiv(minWidth_, M, D);
    Change();
}

// Maximums are applied before minimums, so if Assign left a minimum above its maximum, the minimum
// wins. For example, width 500 with a maximum of 300 becomes 300.
void TSizeConstraints::Constrain(int& width, int& height) const {
    if (maxWidth_ > 0) width = std::min(width, maxWidth_);
    if (maxHeight_ > 0) height = std::min(height, maxHeight_);
    if (minWidth_ > 0) width = std::max(width, minWidth_);
    if (minHeight_ > 0) height = std::max(height, minHeight_);
}

void TSizeConstraints::Change() { OnChange(this); }

// ---- TControl ----

void TControl::SetAnchors(TAnchors value) {
    // While loading, this records that the form file gave Anchors, so FollowAlignAnchors keeps
    // them even when Align is read afterwards.
    if (Loading()) anchorsRead_ = true;
    if (anchors_ == value) return;
    anchors_ = value;
    UpdateAnchorRules();
}

void TControl::FollowAlignAnchors(TAlign oldAlign) {
    // Anchors that were those of the old alignment follow the new one; anchors a form file gave
    // (Anchors may come before Align) or anchors set on purpose stay.
    if (Loading() ? !anchorsRead_ : anchors_ == AnchorAlign(oldAlign)) anchors_ = AnchorAlign(align_);
}

void TControl::SetConstraints(TSizeConstraints* value) { constraints_->Assign(value); }

// Without a constraints object, the size passes through unchanged.
void TControl::ConstrainSize(int& width, int& height) const {
    if (constraints_) constraints_->Constrain(width, height);
}

// Skipped during an anchor-driven move, so the rules keep describing the layout before anchoring;
// also skipped while loading. With no parent, or with the default anchors, the original parent
// size is zeroed, which AnchorAxis reads as "no rule". Otherwise the parent's client right and
// bottom are recorded as the size the rules refer to.
void TControl::UpdateAnchorRules() {
    if (anchorMove_ || Loading()) return;
    anchorsRead_ = false;
    if (!parent_ || anchors_ == TAnchors{akLeft, akTop}) {
        originalParentSize_ = {0, 0};
        return;
    }
    anchorRules_ = {AnchorRule(anchors_.Contains(akLeft), anchors_.Contains(akRight), left_, width_),
                    AnchorRule(anchors_.Contains(akTop), anchors_.Contains(akBottom), top_, height_)};
    const TRect client = parent_->ClientRect();
    originalParentSize_ = {client.Right, client.Bottom};
}

// Constraints are scaled first and the font only when it is the control's own. With M 3 and D 2,
// left 10 and width 40 become left 15 and right 75, so the width is 60.
void TControl::ChangeScale(int M, int D) {
    if (M == D || M <= 0 || D <= 0) return;
    constraints_->Scale(M, D);
    if (!parentFont_) font_->SetHeight(MulDiv(font_->Height(), M, D));
    // Edges are scaled, not sizes, so that controls that touched still touch. A control that sets
    // its own width or height (from its font, say) keeps it.
    const int l = MulDiv(left_, M, D), t = MulDiv(top_, M, D);
    const int w = controlStyle_.Contains(csFixedWidth) ? width_ : MulDiv(left_ + width_, M, D) - l;
    const int h = controlStyle_.Contains(csFixedHeight) ? height_ : MulDiv(top_ + height_, M, D) - t;
    SetBounds(l, t, w, h);
}

// ---- TWinControl ----

void TWinControl::AnchorControls(TControl* AControl) {
    // Skips the control that triggered the pass, aligned children, and children with default
    // anchors. anchorMove_ stops SetBounds from re-recording the rules, and the guard clears the
    // flag even if SetBounds throws.
    const TRect client = GetClientRect();
    for (TControl* c : controls_) {
        if (c == AControl || c->align_ != alNone || c->anchors_ == TAnchors{akLeft, akTop}) continue;
        int l = c->left_, t = c->top_, w = c->width_, h = c->height_;
        AnchorAxis(c->anchors_.Contains(akLeft), c->anchors_.Contains(akRight), c->anchorRules_.X,
                   c->originalParentSize_.X, client.Right, l, w);
        AnchorAxis(c->anchors_.Contains(akTop), c->anchors_.Contains(akBottom), c->anchorRules_.Y,
                   c->originalParentSize_.Y, client.Bottom, t, h);
        c->anchorMove_ = true;
        struct Done {
            TControl* c;
            ~Done() { c->anchorMove_ = false; }
        } done{c};
        c->SetBounds(l, t, w, h);
    }
}

// If the window's real bounds differ from BoundsRect, they are pushed back. This is done only when
// constraints are set, a handle exists, and the window is not minimised.
void TWinControl::KeepWindowInConstraints() {
    if (constraints_->Empty() || !handle_ || IsIconic(handle_)) return;
    const TRect want = BoundsRect();
    if (GetWindowBounds(handle_) != want)
        SetWindowPos(handle_, nullptr, want.Left, want.Top, want.Width(), want.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

// Alignment is held off while the control and its children scale, and the guard re-enables it even
// on an exception. The loop runs over a copy of controls_, so changes to the list during a child's
// scaling do not disturb the iteration.
void TWinControl::ChangeScale(int M, int D) {
    if (M == D || M <= 0 || D <= 0) return;
    DisableAlign();
    struct Enable {
        TWinControl* self;
        ~Enable() { self->EnableAlign(); }
    } enable{this};
    TControl::ChangeScale(M, D);
    for (TControl* c : std::vector<TControl*>(controls_)) c->ChangeScale(M, D);
}

} // namespace vcl
